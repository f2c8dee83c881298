// A host of M-ZOR.so with a Qt application object of the kind named, made before the
// module is loaded: none (the module makes its own), core (QCoreApplication), gui
// (QGuiApplication) or widgets (QApplication). It opens the dialog once with a
// one-second countdown and prints the answer; it ends with 0 whatever DoModal answered.
//
//   reliability_platform_host M-ZOR.so none|core|gui|widgets [PLATFORM]
//
// PLATFORM is passed to the host's application object as Qt's -platform argument: the
// host's own platform then differs from the QT_QPA_PLATFORM the module sees.

#include <dlfcn.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "record/RecordLayout.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

std::unique_ptr<QCoreApplication> make_application(std::string_view kind, int& argc, char** argv) {
  if (kind == "core") return std::make_unique<QCoreApplication>(argc, argv);
  if (kind == "gui") return std::make_unique<QGuiApplication>(argc, argv);
  if (kind == "widgets") return std::make_unique<QApplication>(argc, argv);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view kind = argc >= 3 ? argv[2] : "";
  if ((argc != 3 && argc != 4) ||
      (kind != "none" && kind != "core" && kind != "gui" && kind != "widgets")) {
    std::fprintf(stderr, "usage: %s M-ZOR.so none|core|gui|widgets [PLATFORM]\n", argv[0]);
    return 2;
  }
  std::vector<char*> qt_args{argv[0]};
  std::string platform_flag = "-platform";
  if (argc == 4) {
    qt_args.push_back(platform_flag.data());
    qt_args.push_back(argv[3]);
  }
  qt_args.push_back(nullptr);
  int qt_argc = int(qt_args.size()) - 1;
  const auto app = make_application(kind, qt_argc, qt_args.data());

  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto record = zortana::record::blank_record();
  ExchangeRecord rec(record.data());
  rec.set_integer(Field::BUTTON_SET, 3);
  rec.set_integer(Field::DEFAULT_BUTTON, 1);
  rec.set_integer(Field::COUNTDOWN_SECONDS, 1);
  rec.set_integer(Field::ANSWER_BUTTON, -1);
  if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) return 1;
  mzor::MethodSet* form = mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
  if (form == nullptr) {
    std::fprintf(stderr, "no form object\n");
    return 1;
  }
  mzor::VariantBool answered = 7;
  form->DoModal(&answered);
  std::printf("answered=%s button=%d timeout=%d\n",
              answered == mzor::kTrue ? "yes" : (answered == mzor::kFalse ? "no" : "?"),
              rec.integer(Field::ANSWER_BUTTON), rec.integer(Field::ANSWER_TIMEOUT));
  std::fflush(stdout);
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  return 0;
}
