// A whole host: fill and share WK_ZORTANA, open F-ZOR through M-ZOR.so, read the answer.
#include <dlfcn.h>

#include <cstdio>

#include "zortana/mzor.h"
#include "zortana/record.h"

int main(int argc, char** argv) {
  zortana::Record record;  // blank: texts spaces, integers 0
  record.set_text(ZORTANA_FIELD_TITLE, "Guardar cambios");
  record.set_text(ZORTANA_FIELD_LINE_1, "¿Guardar los cambios del documento?");
  record.set_int(ZORTANA_FIELD_BUTTON_SET, 3);  // Sí, No, Cancelar
  if (ZorrtShareRecord(ZORTANA_RECORD_NAME, record.data(), record.size()) != 0) return 2;
  if (argc > 1 && ZorrtUseEventScript(argv[1]) != 0) return 2;  // scripted, e.g. "click:2"

  void* module = dlopen(ZORTANA_MODULE, RTLD_NOW);
  mzor::MethodSet* form = mzor::create_form(reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      module ? dlsym(module, "CfDllGetClassObjectByName") : nullptr));
  if (form == nullptr) return 2;
  mzor::VariantBool answered = mzor::kFalse;
  form->DoModal(&answered);  // on the user-interface thread: the dialog runs here
  form->Release();
  std::printf("answered=%d button=%ld\n", answered != 0,
              record.integer(ZORTANA_FIELD_ANSWER_BUTTON));
  return answered ? 0 : 1;
}
