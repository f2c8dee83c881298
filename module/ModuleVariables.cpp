/*
 * Ties the module's handle and load count to its attach and detach, running RtCleanup at detach
 * only when may_clean_up answers non-zero.
 */
#include "module/ModuleVariables.h"

#include "host/ModuleLoads.h"
#include "runtime/Services.h"

namespace zortana::module {

runtime::InstanceHandle g_hinstDll = nullptr;
runtime::IModuleHost* g_pModule = nullptr;

void process_attach(runtime::InstanceHandle* instance) {
  g_hinstDll = *instance;
  runtime::RtAttach(0, reinterpret_cast<void* const*>(instance));
  runtime::ModuleLoads::count_up();
}

void process_detach() {
  g_hinstDll = nullptr;
  runtime::ModuleLoads::count_down();
  // Asked after count_down, so this module's own load is already given back.
  if (runtime::ModuleLoads::may_clean_up() != 0) runtime::RtCleanup();
}

}  // namespace zortana::module
