#pragma once
// The module's entries in the system registry: the class F-ZOR under its class
// identifier (in-process server path, apartment threading), its ProgIDs, and the
// type library from the module's TYPELIB resource.

#include "host/ModuleHost.h"

namespace zortana::runtime {

inline constexpr wchar_t kProgId[] = L"MZOR.FZOR.1";
inline constexpr wchar_t kVersionIndependentProgId[] = L"MZOR.FZOR";

HostStatus register_module(InstanceHandle module);
// Removes everything register_module wrote; entries already gone are no failure.
HostStatus unregister_module(InstanceHandle module);

}  // namespace zortana::runtime
