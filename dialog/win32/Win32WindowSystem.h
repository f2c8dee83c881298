#pragma once
// The native Windows window system: the form F-ZOR built from real Win32 controls.
//
// Start positions (StartPosition), as this window system maps them:
//   0  manual: the window stands at the form's design position (540, 268)
//   1  centred over the host's window (the screen when there is none)
//   2  centred on the screen
//   3  the system's default: the top-left corner of the work area
//   4  at FormLeft, FormTop
// No StartPosition set: the design position, as 0. Positions are pixels of the whole
// window on the screen; the form's 363 by 152 is its client area.

#include <memory>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

namespace zortana::dialog {

// Picture files are looked up as Windows resolves a relative path (the current
// directory), then against options.image_base (the module's folder).
std::unique_ptr<WindowSystem> make_win32_window_system(const WindowOptions& options);

// Gives back the dialog's window class, registered by the first opening; called when the
// DLL holding this code is unloaded, whose window procedure the class names.
void unregister_window_class();

}  // namespace zortana::dialog
