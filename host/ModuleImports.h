#pragma once
// What the module M-ZOR imports from zorrt off Windows: one table of the runtime's and
// the module host's entry points, handed out by the one C symbol ZorrtModuleImportsV1.
// zorrt's dynamic symbol table then holds its documented C API and this symbol only,
// and a module built for another table fails to load instead of calling into the wrong
// functions. Not for hosts: the header is not installed.

#include "host/ModuleHost.h"
#include "host/ModuleLoads.h"
#include "runtime/Services.h"

namespace zortana::runtime {

struct ModuleImports {
  ServiceTable services;
  decltype(&RtAttach) rt_attach;
  decltype(&RtCleanup) rt_cleanup;
  decltype(&ModuleLoads::count_up) loads_count_up;
  decltype(&ModuleLoads::count_down) loads_count_down;
  decltype(&ModuleLoads::may_clean_up) loads_may_clean_up;
  decltype(&ModuleHost::sDllGetClassObject) get_class_object;
  decltype(&ModuleHost::sDllGetClassObjectByName) get_class_object_by_name;
  decltype(&ModuleHost::sDllCanUnloadNow) can_unload_now;
  decltype(&ModuleHost::sDllRegisterServer) register_server;
  decltype(&ModuleHost::sDllUnregisterServer) unregister_server;
};

}  // namespace zortana::runtime

extern "C" const zortana::runtime::ModuleImports* ZorrtModuleImportsV1();
