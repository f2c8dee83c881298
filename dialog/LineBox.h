#pragma once
// The box a one-line label draws its text in: a label lower than a line of its font grows
// about its middle to a whole line (never above the form's top), so that accents and
// descenders are not cut off; the band's TEXTO1 is 12 pixels high at 96 DPI.

#include <algorithm>

#include "dialog/Geometry.h"

namespace zortana::dialog {

constexpr Rect line_box(Rect box, int line_height) {
  if (line_height <= box.height) return box;
  const int middle = (2 * box.y + box.height - 1) / 2;
  return {box.x, std::max(0, middle - line_height / 2), box.width, line_height};
}

static_assert(line_box({3, 2, 350, 12}, 15) == Rect{3, 0, 350, 15});
static_assert(line_box({78, 30, 280, 15}, 15) == Rect{78, 30, 280, 15});

}  // namespace zortana::dialog
