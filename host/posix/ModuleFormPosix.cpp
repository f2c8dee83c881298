// The C API's form object off Windows: the module loaded with dlopen and asked for
// F-ZOR through its export CfDllGetClassObjectByName, as any host does.

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>

#include "host/ModuleForm.h"

namespace zortana::runtime {

mzor::MethodSet* open_module_form(const std::vector<std::string>& places, std::string& why) {
  const auto found = std::find_if(places.begin(), places.end(), [](const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
  });
  if (found == places.end()) {
    why = "the module M-ZOR.so is not installed with libzorrt (looked for";
    for (const std::string& path : places) why += " " + path;
    why += ")";
    return nullptr;
  }
  // Never unloaded: a later call finds it ready, and the objects it has handed out never
  // outlive its code.
  void* module = dlopen(found->c_str(), RTLD_NOW | RTLD_NODELETE);
  if (module == nullptr) {
    const char* error = dlerror();
    why = "cannot load the module " + *found + ": " + (error != nullptr ? error : "unknown error");
    return nullptr;
  }
  auto by_name = reinterpret_cast<mzor::CfDllGetClassObjectByNameFn>(
      dlsym(module, "CfDllGetClassObjectByName"));
  mzor::MethodSet* form = mzor::create_form(by_name);
  dlclose(module);  // RTLD_NODELETE keeps it loaded
  if (form == nullptr) {
    why =
        *found + (by_name == nullptr ? " is not the module: it exports no CfDllGetClassObjectByName"
                                     : " gives no form object F-ZOR");
  }
  return form;
}

}  // namespace zortana::runtime
