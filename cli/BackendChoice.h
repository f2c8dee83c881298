#pragma once
// Which window system a run of zortana uses, decided in this one place.

#include <memory>
#include <optional>
#include <string_view>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"
#include "dialog/headless/EventScript.h"

namespace zortana::cli {

// Qt and Tty are Linux's window systems, Win32 the native one of Windows; each build
// has those of its platform and headless.
enum class Backend { Headless, Qt, Tty, Win32 };

// "headless", "qt", "tty" or "win32"; nothing for any other name.
std::optional<Backend> parse_backend(std::string_view name);
std::string_view backend_name(Backend b);
// Whether this build has the backend at all.
bool backend_built(Backend b);

// win32 on Windows when the desktop can show a window (see win32/DesktopProbe.h); on
// Linux qt when its display can be opened (see posix/DisplayProbe.h), else tty when the
// process has a terminal (/dev/tty opens, or standard input and output are one; either
// may be redirected when /dev/tty opens), among the backends built; nothing when none.
std::optional<Backend> default_backend();

// Whether standard output is the very terminal the tty backend draws on,
// so that writing to it while the dialog is shown would tear the screen.
bool output_is_dialog_terminal();

// The backend of a run: the one asked for, headless for an event script, else the
// default one above.
// Throws CliError: 69 when the backend asked for is not built or has no display, or
// when there is neither a display nor a terminal; 64 for events with another backend.
Backend choose_backend(std::optional<Backend> asked, bool scripted);

// The window system for a run; the headless one plays the event script.
std::unique_ptr<dialog::WindowSystem> make_window_system(Backend b,
                                                         const dialog::WindowOptions& options,
                                                         dialog::EventScript script);

}  // namespace zortana::cli
