/*
 * Fills one constant table with the addresses of the runtime's services, the module load count and
 * the module host, and hands it out by pointer through a single C function.
 */
#include "host/ModuleImports.h"

namespace zortana::runtime {
namespace {

// Filled by position, so the order must match ModuleImports. Several neighbours share a type:
// count_up and count_down could be swapped and still compile.
constexpr ModuleImports kImports{kServices,
                                 &RtAttach,
                                 &RtCleanup,
                                 &ModuleLoads::count_up,
                                 &ModuleLoads::count_down,
                                 &ModuleLoads::may_clean_up,
                                 &ModuleHost::sDllGetClassObject,
                                 &ModuleHost::sDllGetClassObjectByName,
                                 &ModuleHost::sDllCanUnloadNow,
                                 &ModuleHost::sDllRegisterServer,
                                 &ModuleHost::sDllUnregisterServer};

}  // namespace
}  // namespace zortana::runtime

extern "C" const zortana::runtime::ModuleImports* ZorrtModuleImportsV1() {
  return &zortana::runtime::kImports;
}
