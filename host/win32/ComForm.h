#pragma once
// The COM objects of the module host on Windows: the class factory of F-ZOR and the
// form object, whose default interface is the dispatch interface _MethodSetF-ZOR.

#include <objbase.h>

#include "host/ModuleObject.h"

namespace zortana::runtime {

// A new class factory for the module's form, with one reference.
IClassFactory* make_form_factory(ModuleObject& module);

}  // namespace zortana::runtime
