#pragma once
// The window system of one modal run of the module: chosen as the command line chooses
// it (dialog/BackendChoice.h), from the host's event script, ZORTANA_BACKEND and what
// the platform offers. The platform's host file supplies its probes and real windows.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "dialog/BackendChoice.h"
#include "dialog/FormRuntime.h"
#include "dialog/WindowSystem.h"
#include "dialog/headless/EventScript.h"
#include "host/ModuleHost.h"

namespace zortana::runtime {

// The name of the setting that forces a backend (qt, tty, headless; win32 on Windows).
inline constexpr char kBackendSetting[] = "ZORTANA_BACKEND";

// What a modal run started now would show: its backend (with the host's script for a
// headless run), or no backend and the one line that refuses the run.
struct ModuleChoice {
  std::optional<dialog::Backend> backend;
  std::optional<dialog::EventScript> script;
  std::string refusal;
};
ModuleChoice choose_module_window();

// The window of the next modal run of `form`, a form of `module`; null, with one line to
// the host (HostMessages.h), when the run must not start: the setting names no backend
// or one that cannot start here, headless is forced with no script to play, a script is set while a
// real window is forced, or there is nothing to show a window on.
std::unique_ptr<dialog::WindowSystem> make_module_window(InstanceHandle module,
                                                         dialog::FormRuntime& form);

// Says in one line why a modal run does not start (host/ModalRefusal.h); null.
std::nullptr_t refuse_modal_run(const std::string& why);

#ifndef _WIN32
// How zortana_prepare went (zortana/zortana.h).
enum class Preparation {
  Started,           // the window of the next run is made ready, or is ready already
  NothingToPrepare,  // the next run shows a window that needs no preparation
  Refused,           // the next run would be refused; `why` says why
  NoThread,          // no helper thread could be made; nothing was prepared
};
struct PrepareResult {
  Preparation outcome;
  std::string why;
};
// Makes the window of the next modal run ready ahead of it where that saves time (the
// Qt window: its plugin and libraries loaded, fontconfig initialised, on a helper
// thread); a modal run waits for the preparation before it starts Qt.
PrepareResult prepare_module_window();
#endif

// The platform's part (host/posix, host/win32).
// What this platform offers a run.
dialog::BackendProbes platform_probes();
// A real window system of a backend the probes offer (never headless); null with one
// line to the host when it cannot start or cannot run on the calling thread.
std::unique_ptr<dialog::WindowSystem> make_platform_window(dialog::Backend backend,
                                                           InstanceHandle module);

}  // namespace zortana::runtime
