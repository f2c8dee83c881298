// The module's exports: each passes its request on to the module host, with the
// instance handle and the address of the module-object slot put in front.

#include "events/Entry.h"
#include "module/ModuleVariables.h"

using zortana::module::g_hinstDll;
using zortana::module::g_pModule;
using zortana::runtime::HostGuid;
using zortana::runtime::HostStatus;
using zortana::runtime::ModuleHost;
using zortana::runtime::WideChar;

#ifdef _WIN32
#define MZOR_EXPORT
#else
// "used": the assembler alias below names the event entry, which the compiler (or a link-time
// optimiser) cannot see.
#define MZOR_EXPORT __attribute__((visibility("default"), used))
#endif

extern "C" {

MZOR_EXPORT HostStatus ZORTANA_STDCALL CfDllGetClassObjectByName(const WideChar* name,
                                                                 const HostGuid& iid, void** out) {
  return ModuleHost::sDllGetClassObjectByName(g_hinstDll, &g_pModule, name, iid, out);
}

MZOR_EXPORT HostStatus ZORTANA_STDCALL DllCanUnloadNow() {
  return ModuleHost::sDllCanUnloadNow(g_hinstDll, &g_pModule);
}

MZOR_EXPORT HostStatus ZORTANA_STDCALL DllGetClassObject(const HostGuid& clsid, const HostGuid& iid,
                                                         void** out) {
  return ModuleHost::sDllGetClassObject(g_hinstDll, &g_pModule, clsid, iid, out);
}

MZOR_EXPORT HostStatus ZORTANA_STDCALL DllRegisterServer() {
  return ModuleHost::sDllRegisterServer(g_hinstDll, &g_pModule);
}

MZOR_EXPORT HostStatus ZORTANA_STDCALL DllUnregisterServer() {
  return ModuleHost::sDllUnregisterServer(g_hinstDll, &g_pModule);
}

// The event entry "F-ZOR": a hyphen no C++ name can hold. On Windows the .def file names
// the export; elsewhere a top-level assembler alias does, which GCC and clang pass on
// alike (an asm label would keep its quotes as part of the name with clang).
MZOR_EXPORT std::int32_t mzor_event_entry(zortana::dialog::ObjectRef const* objects,
                                          const std::int32_t* control_id,
                                          const std::int32_t* event_id, void* arg4, void* arg5) {
  return zortana::events::entry(objects, control_id, event_id, arg4, arg5);
}

}  // extern "C"

#ifndef _WIN32
__asm__(
    ".globl \"F-ZOR\"\n"
    ".type \"F-ZOR\", STT_FUNC\n"
    ".set \"F-ZOR\", mzor_event_entry\n");
#endif
