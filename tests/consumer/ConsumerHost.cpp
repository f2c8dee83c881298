// A host built only from the installed package: it fills and shares WK_ZORTANA with
// <zortana/record.h>, loads M-ZOR.so from where the package says it is, opens F-ZOR
// with an event script and checks the answer. Exit 0 when the answer is right.
//
//   consumer-host [script [button]]   (default "click:2", expecting button 2)

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zortana/mzor.h"
#include "zortana/record.h"
#include "zortana/version.h"

#ifndef MZOR_PATH
#error "MZOR_PATH: the installed module's path, from the package"
#endif

int main(int argc, char** argv) {
  const char* script = argc > 1 ? argv[1] : "click:2";
  const long want = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 2;

  zortana::Record record;
  if (record.set_text(ZORTANA_FIELD_TITLE, "Consumidor") != ZORTANA_RECORD_OK ||
      record.set_text(ZORTANA_FIELD_LINE_1, "¿Guardar los cambios?") != ZORTANA_RECORD_OK ||
      record.set_int(ZORTANA_FIELD_BUTTON_SET, 3) != ZORTANA_RECORD_OK) {
    std::fprintf(stderr, "consumer: the record could not be filled\n");
    return 1;
  }
  if (ZorrtShareRecord(ZORTANA_RECORD_NAME, record.data(), record.size()) != 0) {
    std::fprintf(stderr, "consumer: the record could not be shared\n");
    return 1;
  }
  void* module = dlopen(MZOR_PATH, RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "consumer: cannot load %s: %s\n", MZOR_PATH, dlerror());
    return 1;
  }
  auto by_name = reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName"));
  if (by_name == nullptr || ZorrtUseEventScript(script) != 0) return 1;

  mzor::ClassFactory* factory = nullptr;
  mzor::MethodSet* form = nullptr;
  if (by_name(mzor::kFormNameWide, mzor::kIidClassFactory, reinterpret_cast<void**>(&factory)) !=
      mzor::kOk) {
    return 1;
  }
  const mzor::Status made =
      factory->CreateInstance(nullptr, mzor::kIidMethodSet, reinterpret_cast<void**>(&form));
  factory->Release();
  if (made != mzor::kOk) return 1;
  mzor::VariantBool answered = mzor::kFalse;
  form->DoModal(&answered);
  form->Release();
  const long button = record.integer(ZORTANA_FIELD_ANSWER_BUTTON);
  std::printf("zortana %s: answered=%s button=%ld\n", ZORTANA_VERSION, answered ? "yes" : "no",
              button);
  ZorrtWithdrawRecord(ZORTANA_RECORD_NAME);
  dlclose(module);
  return answered == mzor::kTrue && button == want ? 0 : 1;
}
