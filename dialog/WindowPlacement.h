#pragma once
// Where the window goes for the form's start position, the one rule of every window
// system (positions in the window system's unit: pixels, or cells in the terminal):
//   0 manual: at FormLeft/FormTop, which hold the design position (540, 268) unless set;
//   1 centred over the owner's window; without an owner, on the screen under the
//     pointer; without a pointer, on the primary screen;
//   2 centred on the primary screen;
//   3 the window system's default place (the window manager's); where the window
//     system has none, as 2;
//   4 at FormLeft/FormTop;
//   unset (no StartPosition: a negative POS_MODE) or any other value: as 0.
// Every place but a window manager's is kept on one screen's available area, so that a
// modal window can always be answered: the screen that holds the window's centre (for
// 1, the owner's centre or the pointer), else the one nearest to it. A window larger
// than the area keeps its left and top edges inside it.

#include <optional>
#include <span>

#include "dialog/DialogModel.h"
#include "dialog/Geometry.h"

namespace zortana::dialog {

struct PlacementScene {
  std::span<const Rect> screens;  // available area of each screen; the first is the primary
  std::optional<Point> pointer;   // where the pointer is, when the window system knows
  std::optional<Rect> owner;      // the owner window's rectangle, when there is one
  bool system_places = true;      // the window system has a default place of its own (3)
};

// Top-left corner for a window of this size, or nothing to leave it to the window
// system's default place. With no screen at all, the position is not clamped.
std::optional<Point> place_window(const FormPlacement& placement, Size window,
                                  const PlacementScene& scene);

}  // namespace zortana::dialog
