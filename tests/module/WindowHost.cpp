// A host of M-ZOR.so that shows the real dialog: it shares a record, opens the form
// modally RUNS times in a row and prints each answer on its own line. Its window system
// is the module's own choice (a display, a terminal, ZORTANA_BACKEND). PREPARE says when
// it calls zortana_prepare, each call's result printed as "prepare=N" (with
// zortana_last_error after a negative one):
//   first   once, just before the first run (which then comes while it runs)
//   twice   on a thread of its own and on the main thread, before the first run
//   after   after the first run
//   fork    once, then at once forks a child that opens the form and prints its answer
//           as "child run=..." (the parent opens none)
//
//   module_window_host M-ZOR.so TITLE COUNTDOWN RUNS [PREPARE]

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

void put_text(zortana::record::RecordBuffer& r, Field f, const std::string& text) {
  const auto& at = zortana::record::layout(f);
  std::string padded = text.substr(0, at.length);
  padded.resize(at.length, ' ');
  std::memcpy(r.data() + at.offset, padded.data(), at.length);
}

void prepare() {
  const int status = zortana_prepare();
  if (status < 0) {
    std::printf("prepare=%d %s\n", status, zortana_last_error());
  } else {
    std::printf("prepare=%d\n", status);
  }
  std::fflush(stdout);
}

void run_once(mzor::MethodSet* form, ExchangeRecord& rec, const char* who, int run) {
  rec.set_integer(Field::ANSWER_BUTTON, -1);
  mzor::VariantBool answered = 7;
  const mzor::Status status = form->DoModal(&answered);
  std::printf("%srun=%d status=%d answered=%s button=%d timeout=%d\n", who, run, int(status),
              answered == mzor::kTrue ? "yes" : (answered == mzor::kFalse ? "no" : "?"),
              rec.integer(Field::ANSWER_BUTTON), rec.integer(Field::ANSWER_TIMEOUT));
  std::fflush(stdout);
}

mzor::MethodSet* make_form(void* module) {
  return mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName")));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s M-ZOR.so TITLE COUNTDOWN RUNS [PREPARE]\n", argv[0]);
    return 2;
  }
  const std::string when = argc == 6 ? argv[5] : "";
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
  int runs = std::atoi(argv[4]);
  if (when == "first" || when == "fork") prepare();
  if (when == "twice") {
    std::thread(prepare).join();
    prepare();
  }
  if (when == "fork") {
    const pid_t child = fork();
    if (child == 0) {
      run_once(form, rec, "child ", 1);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    runs = 0;
  }
  for (int run = 1; run <= runs; ++run) {
    run_once(form, rec, "", run);
    if (run == 1 && when == "after") prepare();
  }
  form->Release();
  ZorrtWithdrawRecord(mzor::kRecordName);
  return 0;
}
