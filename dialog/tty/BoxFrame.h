#pragma once
// A thin frame drawn around a control's cells where the cells around them are free: the
// window's bordered controls keep their border in the terminal when the layout has room.

#include <algorithm>
#include <optional>
#include <span>

#include "dialog/tty/CellLayout.h"

namespace zortana::dialog::tty {

// The rows a control takes up on the screen: its box, and its drawing line.
constexpr bool rows_overlap(const CellBox& a, int top, int bottom) {
  const int a_top = std::min(a.row, a.line);
  const int a_bottom = std::max(a.row + a.height - 1, a.line);
  return a_top <= bottom && top <= a_bottom;
}

// The frame one cell out around `inner` (which is drawn on its line), when it stays
// inside the client area and meets none of the `others`; nothing otherwise.
constexpr std::optional<CellBox> frame_around(const CellBox& inner, std::span<const CellBox> others,
                                              const CellBox& client) {
  const CellBox frame{inner.line - 1, inner.col - 1, inner.width + 2, 3, inner.line};
  if (frame.row < 0 || frame.col < 0 || frame.row + frame.height > client.height ||
      frame.col + frame.width > client.width) {
    return std::nullopt;
  }
  for (const CellBox& other : others) {
    const bool columns =
        other.col <= frame.col + frame.width - 1 && frame.col <= other.col + other.width - 1;
    if (columns && rows_overlap(other, frame.row, frame.row + frame.height - 1)) {
      return std::nullopt;
    }
  }
  return frame;
}

// The countdown's frame, when its design has a border and the form leaves room. The
// check box's focus marker stands in the cell before the box, so it counts as the box's.
constexpr std::optional<CellBox> countdown_frame() {
  if (!design(Control::TEXTO5).border) return std::nullopt;
  CellBox others[kControlCount] = {};
  std::size_t n = 0;
  for (const ControlDesign& d : kFormDesign) {
    if (d.control == Control::TEXTO5 || d.kind == ControlKind::Form ||
        d.kind == ControlKind::Timer) {
      continue;
    }
    CellBox box = cell_box(d);
    if (d.kind == ControlKind::CheckBox) {
      --box.col;
      ++box.width;
    }
    others[n++] = box;
  }
  return frame_around(cell_box(Control::TEXTO5), std::span<const CellBox>(others, n), kClient);
}

// The designed form has room for it.
static_assert(countdown_frame().has_value());

}  // namespace zortana::dialog::tty
