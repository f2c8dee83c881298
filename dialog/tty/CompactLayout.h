#pragma once
// The dialog in a terminal smaller than the full form: one row per part inside the frame.
// The caption stays in the frame's title; then the message lines that fit, the buttons
// side by side (one per row where they do not fit side by side), and the check box with
// the countdown at its right on the bottom row; a status line below the frame when a row
// is left. Below its floor the compact form is not shown at all.

#include <array>
#include <optional>

#include "dialog/Geometry.h"
#include "dialog/tty/CellLayout.h"

namespace zortana::dialog::tty {

// The narrowest compact form: a caption of a few letters, the box with a word and the
// countdown beside it.
inline constexpr int kCompactMinColumns = 20;
// The cells of the countdown's "[30]".
inline constexpr int kCountdownCells = 4;

// What of the dialog is shown, as far as the compact form's shape depends on it.
struct CompactContent {
  std::array<bool, 4> lines{};               // message lines 1 to 4 shown
  std::array<int, 3> buttons{{-1, -1, -1}};  // caption cells of BT1 to BT3, -1 when hidden
  bool check = false;
  bool countdown = false;
};

// Places inside the frame, in cells of the client area as CellBox counts them.
struct CompactLayout {
  int width = 0;                                  // of the frame, borders included
  int height = 0;                                 // of the frame, borders included
  bool status = false;                            // a status line right below the frame
  std::array<std::optional<CellBox>, 4> lines{};  // each message line shown, where
  std::array<std::optional<CellBox>, 3> buttons{};
  std::optional<CellBox> check;      // the box "[ ]" and its caption; the marker before it
  std::optional<CellBox> countdown;  // at the right of the bottom row
};

// The compact form for a terminal of `columns` by `rows`, or nothing below its floor.
std::optional<CompactLayout> compact_layout(const CompactContent& content, int columns, int rows);

// The size the compact form needs at least: its floor of columns, or `columns` when the
// terminal is wider (to the full form's width), and the rows it takes there.
Size compact_floor(const CompactContent& content, int columns);

}  // namespace zortana::dialog::tty
