#pragma once
// The terminal window system: the dialog drawn with ncurses in the terminal, for hosts
// that run without a window system (over SSH, on servers, in containers).

#include <memory>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

namespace zortana::dialog {

// Makes a window system that shows the form in the controlling terminal. The terminal
// is taken when the modal run starts and given back, as it was, when it ends: after
// Deactivate, after Escape or Ctrl+C (ModalEnd::Closed, no answer written), and on
// SIGINT, SIGTERM or SIGHUP, which are then passed on to the handler installed before
// (or their default action); if that handler returns, the run ends with
// ModalEnd::Closed. Sound is the terminal bell. run() throws std::runtime_error when
// the process has no terminal or the terminal type is unknown.
std::unique_ptr<WindowSystem> make_tty_window_system(const WindowOptions& options);

}  // namespace zortana::dialog
