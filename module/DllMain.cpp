// Attach and detach on Windows, called by the C runtime's start-up code once it
// has initialised the C++ runtime, and before it finalises it.

#include "module/ModuleVariables.h"

namespace {
constexpr unsigned long kProcessDetach = 0;
constexpr unsigned long kProcessAttach = 1;
}  // namespace

extern "C" int __stdcall DllMain(zortana::runtime::InstanceHandle instance, unsigned long reason,
                                 void* /*reserved*/) {
  if (reason == kProcessAttach) zortana::module::process_attach(&instance);
  if (reason == kProcessDetach) zortana::module::process_detach();
  return 1;
}
