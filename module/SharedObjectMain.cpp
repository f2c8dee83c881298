// Attach and detach off Windows: the loader runs the constructor after the C++
// runtime's static initialisers and the destructor before they are finalised.

#include <dlfcn.h>

#include "module/ModuleVariables.h"

namespace {

// The module's instance handle: the base address of its own mapping.
zortana::runtime::InstanceHandle own_instance() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&own_instance), &info) == 0) return nullptr;
  return info.dli_fbase;
}

__attribute__((constructor)) void on_load() {
  zortana::runtime::InstanceHandle instance = own_instance();
  zortana::module::process_attach(&instance);
}

__attribute__((destructor)) void on_unload() {
  zortana::module::process_detach();
}

}  // namespace
