// A host that loads the module M-ZOR.so, fills its exchange record, opens the form
// F-ZOR modally and prints the answer. The dialog is the real one: the Qt window when a
// display can be opened, else the terminal dialog (ZORTANA_BACKEND=qt|tty|headless
// forces one). With a script as the second argument (e.g. "click:2") the dialog shows
// no window and takes its events from it instead.
//
// DoModal is called on the host's user-interface thread, here the main thread, and
// returns when the dialog has closed.
//
//   mzor-host-example ./M-ZOR.so [script]

#include <dlfcn.h>

#include <cstdio>

#include "zortana/mzor.h"
#include "zortana/record.h"

namespace {

// Fills one field and says which when it does not fit (a host's own texts always should).
bool put(zortana::Record& record, zortana_field field, const char* text) {
  const int result = record.set_text(field, text);
  if (result != ZORTANA_RECORD_OK) {
    std::fprintf(stderr, "%s: %s\n", zortana_field_layout_of(field)->name,
                 zortana_record_error_text(result));
  }
  return result == ZORTANA_RECORD_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH/M-ZOR.so [script]\n", argv[0]);
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto by_name = reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName"));

  zortana::Record record;  // blank
  if (!put(record, ZORTANA_FIELD_TITLE, "Zortana") ||
      !put(record, ZORTANA_FIELD_LINE_1, "El archivo ha cambiado.") ||
      !put(record, ZORTANA_FIELD_LINE_2, "¿Guardarlo antes de cerrar?")) {
    return 1;
  }
  record.set_int(ZORTANA_FIELD_BUTTON_SET, 3);  // Sí, No, Cancelar
  record.set_int(ZORTANA_FIELD_DEFAULT_BUTTON, 2);
  record.set_int(ZORTANA_FIELD_COUNTDOWN_SECONDS, 30);
  record.set_int(ZORTANA_FIELD_ICON_INDEX, 5);
  // Share the record before the first DoModal; without it DoModal answers false.
  if (ZorrtShareRecord(ZORTANA_RECORD_NAME, record.data(), record.size()) != 0) {
    std::fprintf(stderr, "the record could not be shared\n");
    return 1;
  }
  if (argc > 2 && ZorrtUseEventScript(argv[2]) != 0) return 1;

  mzor::ClassFactory* factory = nullptr;
  mzor::MethodSet* form = nullptr;
  mzor::Status status =
      by_name(mzor::kFormNameWide, mzor::kIidClassFactory, reinterpret_cast<void**>(&factory));
  if (status == mzor::kOk) {
    status = factory->CreateInstance(nullptr, mzor::kIidMethodSet, reinterpret_cast<void**>(&form));
    factory->Release();
  }
  if (status != mzor::kOk) {
    std::fprintf(stderr, "no form object: status 0x%08x\n", static_cast<unsigned>(status));
    return 1;
  }
  // False at once (with one line on standard error) when no window may be shown.
  mzor::VariantBool answered = mzor::kFalse;
  form->DoModal(&answered);
  form->Release();
  std::printf("answered=%s button=%d check=%d timeout=%d\n", answered ? "yes" : "no",
              static_cast<int>(record.integer(ZORTANA_FIELD_ANSWER_BUTTON)),
              static_cast<int>(record.integer(ZORTANA_FIELD_ANSWER_CHECK)),
              static_cast<int>(record.integer(ZORTANA_FIELD_ANSWER_TIMEOUT)));
  ZorrtWithdrawRecord(ZORTANA_RECORD_NAME);
  dlclose(module);
  return 0;
}
