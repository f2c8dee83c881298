#pragma once
// The module's two variables, both zero when the module is loaded.

#include "host/ModuleHost.h"

namespace zortana::module {

// Set at process attach, cleared at process detach; passed first to every call into
// the module host.
extern runtime::InstanceHandle g_hinstDll;
// Written only by the module host, whose module object it holds; never released here.
extern runtime::IModuleHost* g_pModule;

// Attach and detach handling, shared by DllMain and the shared-object constructor.
void process_attach(runtime::InstanceHandle* instance);
void process_detach();

}  // namespace zortana::module
