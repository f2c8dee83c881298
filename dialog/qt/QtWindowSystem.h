#pragma once
// The Qt 6 window system: the dialog as a real window on X11 or Wayland desktops.

#include <memory>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

namespace zortana::dialog {

// Makes a window system that shows the form with Qt Widgets. It uses the process's
// QApplication when there is one (a host's own: the dialog is then application-modal
// and stands above the host's active window) and otherwise makes its own, which lives
// as long as the window system. Every opening builds the window anew. An opening throws
// std::runtime_error saying why when the process's application object is not a
// QApplication (a host's QGuiApplication or QCoreApplication) or its platform has no
// screen. A picture path that cannot
// be read makes PictureFile refused; the user closing the window (title bar or Escape)
// ends the run with ModalEnd::Closed.
std::unique_ptr<WindowSystem> make_qt_window_system(const WindowOptions& options);

}  // namespace zortana::dialog
