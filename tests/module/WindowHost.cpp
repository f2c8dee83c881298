// A host of M-ZOR.so that shows the real dialog: it shares a record, opens the form
// modally RUNS times in a row and prints each answer on its own line. Its window system
// is the module's own choice (a display, a terminal, ZORTANA_BACKEND).
//
//   module_window_host M-ZOR.so TITLE COUNTDOWN RUNS

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "record/RecordLayout.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

void put_text(zortana::record::RecordBuffer& r, Field f, const std::string& text) {
  const auto& at = zortana::record::layout(f);
  std::string padded = text.substr(0, at.length);
  padded.resize(at.length, ' ');
  std::memcpy(r.data() + at.offset, padded.data(), at.length);
}

mzor::MethodSet* make_form(void* module) {
  return mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s M-ZOR.so TITLE COUNTDOWN RUNS\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto record = zortana::record::blank_record();
  ExchangeRecord rec(record.data());
  put_text(record, Field::TITLE, argv[2]);
  put_text(record, Field::LINE_1, "The file has changed.");
  rec.set_integer(Field::BUTTON_SET, 3);  // Si, No, Cancelar
  rec.set_integer(Field::DEFAULT_BUTTON, 1);
  rec.set_integer(Field::ICON_INDEX, 2);  // "..\Img\Zor\Error.bmp"
  rec.set_integer(Field::COUNTDOWN_SECONDS, static_cast<std::int16_t>(std::atoi(argv[3])));
  if (ZorrtShareRecord(mzor::kRecordName, record.data(), record.size()) != 0) return 1;
  mzor::MethodSet* form = make_form(module);
  if (form == nullptr) {
    std::fprintf(stderr, "no form object\n");
    return 1;
  }
  const int runs = std::atoi(argv[4]);
  for (int run = 1; run <= runs; ++run) {
    rec.set_integer(Field::ANSWER_BUTTON, -1);
    mzor::VariantBool answered = 7;
    const mzor::Status status = form->DoModal(&answered);
    std::printf("run=%d status=%d answered=%s button=%d timeout=%d\n", run, int(status),
                answered == mzor::kTrue ? "yes" : (answered == mzor::kFalse ? "no" : "?"),
                rec.integer(Field::ANSWER_BUTTON), rec.integer(Field::ANSWER_TIMEOUT));
    std::fflush(stdout);
  }
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  return 0;
}
