#pragma once
// Which window system a run of zortana uses: the shared rule of dialog/BackendChoice.h
// over this program's probes, its failures worded as the command line's errors.

#include <memory>
#include <optional>
#include <string_view>

#include "dialog/BackendChoice.h"
#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

namespace zortana::cli {

using dialog::Backend;
using dialog::backend_name;

// "headless", "qt", "tty" or "win32"; nothing for any other name. Each build has
// headless and the window systems of its platform: qt and tty on Linux, win32 on Windows.
std::optional<Backend> parse_backend(std::string_view name);
// Whether this build has the backend at all.
bool backend_built(Backend b);

// win32 on Windows when the desktop can show a window (see win32/DesktopProbe.h); on
// Linux qt when its display can be opened (see dialog/qt/DisplayProbe.h), else tty when
// the process has a terminal (/dev/tty opens, or standard input and output are one;
// either may be redirected when /dev/tty opens), among the backends built; nothing when
// none of them can.
std::optional<Backend> default_backend();

// Whether standard output is the very terminal the tty backend draws on,
// so that writing to it while the dialog is shown would tear the screen.
bool output_is_dialog_terminal();

// The backend of a run: the one asked for, headless for an event script, else the
// default one above.
// Throws CliError: 69 when the backend asked for is not built or has no display, or
// when there is neither a display nor a terminal; 64 for events with another backend.
Backend choose_backend(std::optional<Backend> asked, bool scripted);

// The window system of a run with a real window (qt, tty or win32); headless runs play their
// script on a dialog::ScriptedWindowSystem of their own. Throws std::runtime_error when
// the backend cannot start.
std::unique_ptr<dialog::WindowSystem> make_window_system(Backend b,
                                                         const dialog::WindowOptions& options);

}  // namespace zortana::cli
