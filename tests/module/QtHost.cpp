// A host that is itself a Qt Widgets application: its main window is shown and active
// when it opens the module's dialog from its event loop. It prints whether the dialog
// was modal and stood above the host's window, then the answer. With "other-thread" it
// calls DoModal from a thread of its own instead, which must be refused. With "prepare"
// it calls zortana_prepare (from a thread of its own, while its Qt application runs)
// before it opens the dialog, and prints its result first as "prepare=N".
//
//   module_qt_host M-ZOR.so TITLE [other-thread|prepare]

#include <dlfcn.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "record/RecordLayout.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

// How long the host looks for the dialog before it stops looking.
constexpr int kLookMs = 20000;
constexpr int kLookEveryMs = 50;

mzor::MethodSet* make_form(void* module) {
  return mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc == 4 ? argv[3] : "";
  if (argc < 3 || argc > 4 ||
      !(option.empty() || option == "other-thread" || option == "prepare")) {
    std::fprintf(stderr, "usage: %s M-ZOR.so TITLE [other-thread|prepare]\n", argv[0]);
    return 2;
  }
  const bool other_thread = option == "other-thread";
  QApplication app(argc, argv);
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) return 1;
  auto record = zortana::record::blank_record();
  ExchangeRecord rec(record.data());
  const auto& title = zortana::record::layout(Field::TITLE);
  std::string text = argv[2];
  text.resize(title.length, ' ');
  std::memcpy(record.data() + title.offset, text.data(), title.length);
  rec.set_integer(Field::BUTTON_SET, 3);
  rec.set_integer(Field::DEFAULT_BUTTON, 1);
  rec.set_integer(Field::ANSWER_BUTTON, -1);
  if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) return 1;
  mzor::MethodSet* form = make_form(module);
  if (form == nullptr) return 1;

  if (option == "prepare") {
    int prepared = 0;
    std::thread([&] { prepared = zortana_prepare(); }).join();
    std::printf("prepare=%d\n", prepared);
  }

  QWidget main;
  main.setWindowTitle("module host main window");
  main.resize(400, 300);
  main.show();
  main.activateWindow();

  bool modal = false, above_host = false;
  int looked = 0;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog != nullptr && dialog->isVisible()) {
      modal = true;
      const QWindow* own = dialog->windowHandle();
      above_host = own != nullptr && own->transientParent() == main.windowHandle();
      look.stop();
    } else if (++looked * kLookEveryMs > kLookMs) {
      look.stop();
    }
  });
  const auto open_dialog = [&] {
    look.start(kLookEveryMs);
    mzor::VariantBool answered = 7;
    if (other_thread) {
      std::thread([&] { form->DoModal(&answered); }).join();
    } else {
      form->DoModal(&answered);
    }
    std::printf("modal=%s above_host=%s answered=%s button=%d\n", modal ? "yes" : "no",
                above_host ? "yes" : "no", answered == mzor::kTrue ? "yes" : "no",
                rec.integer(Field::ANSWER_BUTTON));
    std::fflush(stdout);
    app.quit();
  };
  // The dialog opens once the host's window is active (or the host stops waiting).
  int waited = 0;
  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    if (!main.isActiveWindow() && ++waited * kLookEveryMs < kLookMs) return;
    ready.stop();
    open_dialog();
  });
  ready.start(kLookEveryMs);
  const int status = app.exec();
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  return status;
}
