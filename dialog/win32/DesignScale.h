#pragma once
// The form's design geometry and font sizes at a monitor's DPI: the design is in pixels
// at 96 DPI, so at 192 DPI the 363 by 152 client area is 726 by 304.

#include <cmath>

#include "dialog/FormDesign.h"
#include "dialog/Geometry.h"

namespace zortana::dialog {

inline constexpr int kDesignDpi = 96;

// A design length or position at this DPI, rounded half away from zero.
constexpr int scaled(int design, int dpi) {
  const long long product = static_cast<long long>(design) * dpi;
  const long long half = kDesignDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi
                                       : -((-product + half) / kDesignDpi));
}

// A control's rectangle in the form's client area at this DPI.
constexpr Rect scaled_rect(const ControlDesign& d, int dpi) {
  return {scaled(d.left, dpi), scaled(d.top, dpi), scaled(d.width, dpi), scaled(d.height, dpi)};
}

// The character height of a font of this many points at this DPI (the negative height
// that asks for the em size, not the cell).
inline int font_height(const Font& f, int dpi) {
  return -static_cast<int>(std::lround(f.points * dpi / 72.0));
}

static_assert(scaled(363, 192) == 726 && scaled(152, 192) == 304);
static_assert(scaled(363, 96) == 363 && scaled(69, 144) == 104 && scaled(-3, 144) == -5);

}  // namespace zortana::dialog
