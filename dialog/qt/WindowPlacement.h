#pragma once
// Where the window goes for the form's start position:
//   0 manual: at FormLeft/FormTop, which hold the design position (540, 268) unless set;
//   1 centre of the owner: the dialog has no owner window, so the screen under the pointer;
//   2 centre of the primary screen;
//   3 system default: the window manager places it;
//   4 at FormLeft/FormTop;
//   unset (no StartPosition) or any other value: as 0.
// Manual positions are kept on the screen, so that a modal window can always be answered.

#include <optional>

#include "dialog/DialogModel.h"

namespace zortana::dialog {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The available areas the placement chooses among.
struct Screens {
  ScreenRect primary;  // the primary screen
  ScreenRect pointer;  // the screen under the pointer
  ScreenRect desktop;  // all screens together
};

// Top-left corner for a window of the given size, or nothing to leave it to the
// window manager.
std::optional<ScreenPoint> place_window(const FormPlacement& placement, int width, int height,
                                        const Screens& screens);

}  // namespace zortana::dialog
