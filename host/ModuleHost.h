#pragma once
// The module host: the static functions behind a module's class-object, unload and
// registration exports. A module passes its instance handle and the address of its
// module-object slot; the host is the slot's only writer.

#include <cstdint>

#ifdef _WIN32
#include <guiddef.h>
struct HINSTANCE__;
#endif

#include "zortana/mzor.h"

namespace zortana::runtime {

#ifdef _WIN32
using InstanceHandle = HINSTANCE__*;
using HostStatus = long;
using HostGuid = GUID;
using WideChar = wchar_t;
#define ZORTANA_STDCALL __stdcall
#else
using InstanceHandle = void*;  // base address of the module's mapping
using HostStatus = mzor::Status;
using HostGuid = mzor::Guid;
using WideChar = char16_t;
#define ZORTANA_STDCALL
#endif

// A module as the host keeps it: what is alive and locked, and its event entry.
class IModuleHost {
 public:
  virtual ~IModuleHost() = default;
};

class ModuleHost {
 public:
  static HostStatus sDllGetClassObject(InstanceHandle instance, IModuleHost** module,
                                       const HostGuid& clsid, const HostGuid& iid, void** out);
  static HostStatus sDllGetClassObjectByName(InstanceHandle instance, IModuleHost** module,
                                             const WideChar* name, const HostGuid& iid, void** out);
  // S_OK (and the module object released) when no object is alive and no lock held.
  static HostStatus sDllCanUnloadNow(InstanceHandle instance, IModuleHost** module);
  static HostStatus sDllRegisterServer(InstanceHandle instance, IModuleHost** module);
  static HostStatus sDllUnregisterServer(InstanceHandle instance, IModuleHost** module);
};

}  // namespace zortana::runtime
