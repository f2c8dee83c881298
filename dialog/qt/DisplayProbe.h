#pragma once
// Whether Qt would find a display to open a window on, tried cheaply before Qt is
// loaded: Qt aborts the process when its platform cannot connect, so every host asks
// first and says why in one line. It loads libxcb when it first asks an X server, never
// Qt itself.

#include <optional>
#include <string>

namespace zortana::dialog {

// Whether the X server of DISPLAY accepts a connection (xcb_connect); false without
// libxcb.
bool x11_reachable();
// Whether the socket of WAYLAND_DISPLAY (absolute, or in XDG_RUNTIME_DIR) accepts a
// connection, or WAYLAND_SOCKET hands one over, and Qt has a Wayland platform plugin
// to use it with (in its own plugin folder, QT_QPA_PLATFORM_PLUGIN_PATH or
// QT_PLUGIN_PATH).
bool wayland_reachable();

// Nothing when the platform Qt would settle on is one the dialog is shown on (see
// PlatformTable.h) and can start here; otherwise why not, naming the settings that were
// tried. QT_QPA_PLATFORM lists platforms separated by ';': as Qt does, a platform whose
// plugin is missing, or xcb or Wayland without their server, passes to the next; any
// other platform decides. Unset, Qt tries Wayland and X11.
std::optional<std::string> display_problem();

}  // namespace zortana::dialog
