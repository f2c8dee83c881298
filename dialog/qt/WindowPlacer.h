#pragma once
// Who puts a new top-level window in its place on the platform Qt runs on. On Wayland a
// client cannot place its window at all: the compositor does. On X11 a running window
// manager has a default place of its own (start position 3); with none, the dialog
// places every window itself, as it does on platforms without a window manager.

namespace zortana::dialog {

enum class WindowPlacer {
  Dialog,         // the dialog's placement rule puts the window everywhere
  WindowManager,  // an X11 window manager runs: start position 3 is its place
  Compositor,     // Wayland: every start position is the compositor's place
};

// Asked of the process's Qt application each time the window is placed (a window manager
// may have started or ended since).
WindowPlacer window_placer();

}  // namespace zortana::dialog
