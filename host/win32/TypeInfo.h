#pragma once
// Type information from the TYPELIB resource of a module of ours (M-ZOR.dll, zorrt.dll).

#include <oaidl.h>

#include "host/ModuleHost.h"

namespace zortana::runtime {

// The type with that identifier in the module's own type library (one reference), or
// null when the module's file or its type library cannot be read.
ITypeInfo* type_info_of(InstanceHandle module, REFGUID id);

}  // namespace zortana::runtime
