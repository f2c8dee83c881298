#pragma once
// The faces the design's texts are drawn in where the design's own face is missing, and
// how far a face is narrowed so that a realistic full-length message line fits the
// narrowest message box: one choice for every window system.

#include <array>
#include <string_view>

namespace zortana::dialog {

// Asked for in this order, best first: the design's face and its metric twin, the
// closest humanist sans-serif families, then the common ones.
inline constexpr std::array<std::string_view, 7> kDesignFaces{
    "Segoe UI", "Selawik", "Open Sans", "Noto Sans", "Tahoma", "Liberation Sans", "DejaVu Sans"};

// The widest realistic 50-character message line (names, digits, accents) the narrowing
// is measured on; lines of capitals are wider and shrink on their own (TextFit.h).
inline constexpr std::u32string_view kReferenceLine =
    U"Nombre: Mar\u00EDa G\u00F3mez Mu\u00F1oz. DNI: 12345678-Z, Madrid";

// Below this a condensed sans-serif stops looking like the design's face.
inline constexpr int kNarrowestStretch = 80;

// The width in pixels of the reference line in the regular design font narrowed to
// `stretch` percent of its natural width.
class StretchMeasure {
 public:
  virtual int width(int stretch) const = 0;

 protected:
  ~StretchMeasure() = default;
};

// The stretch (percent) that lets the reference line fit `box` pixels: 100 where it
// fits as it is, never below kNarrowestStretch.
int design_stretch(int box, const StretchMeasure& measure);

}  // namespace zortana::dialog
