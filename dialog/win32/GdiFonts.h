#pragma once
// The design's fonts as GDI can draw them at one DPI, by the shared choice
// (dialog/DesignFaces.h): the first design face installed, narrowed (the font's average
// width) just enough that the reference line fits the narrowest message box, at the
// design size or at a smaller pixel size for one control's line (dialog/TextFit.h).

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "dialog/FormDesign.h"
#include "dialog/TextFit.h"

namespace zortana::dialog {

class GdiFonts {
 public:
  explicit GdiFonts(int dpi);
  ~GdiFonts();
  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;

  // The design size of the font in pixels at this DPI (its em height).
  int pixels(const Font& f) const;
  // The font at that pixel size, made once and kept while this object lives.
  HFONT font(const Font& f, int pixels);
  HFONT font(const Font& f) { return font(f, pixels(f)); }
  // The height of a line of the font at its design size (ascent and descent).
  int line_height(const Font& f);
  // The smallest size a line of this DPI shrinks to.
  int floor_pixels() const;
  // Fits a line of the font into `room` pixels.
  LineFit fit(std::u32string_view text, Marks marks, const Font& f, int room);
  // The width in pixels of a line drawn in that font.
  int width(std::u32string_view line, Marks marks, HFONT font) const;

  int stretch() const { return stretch_; }
  const std::wstring& face() const;

 private:
  int natural_width(const Font& f, int pixels);
  void forget_fonts();

  int dpi_;
  HDC dc_;  // a memory DC to measure on
  int stretch_ = 100;
  std::map<std::pair<int, int>, HFONT> fonts_;  // by (weight and size of the face, pixels)
};

}  // namespace zortana::dialog
