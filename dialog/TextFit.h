#pragma once
// One line of text in a box of fixed width, the same on every window system: shown whole
// in the control's font when it fits; else in a smaller pixel size for that control
// alone, down to a readable floor; else at the floor, cut with "…" (U+2026), and the
// window puts the whole text in the control's tip. A line is never wrapped.

#include <cstddef>
#include <string>
#include <string_view>

namespace zortana::dialog {

// The smallest pixel size a line is shrunk to at 96 dots per inch (about 7 points).
inline constexpr int kFloorPixels = 9;
inline constexpr char32_t kEllipsis = U'\u2026';

// Whether "&" marks an access key in the text (button and check box captions) or is
// shown as written (labels).
enum class Marks { Literal, AccessKeys };

// How a window system measures: the width in pixels of `line` drawn on one line in the
// control's font at `pixels`, access key marks drawn as that system draws them.
class LineMeasure {
 public:
  virtual int width(std::u32string_view line, int pixels) const = 0;

 protected:
  ~LineMeasure() = default;
};

struct LineFit {
  std::u32string text;  // the text as given, or its start with "…"
  int pixels = 0;       // the pixel size to draw it at
  bool whole = true;
};

// Fits `text`, drawn at `pixels`, into `room` pixels; `floor` is the smallest size (the
// control's own size when that is smaller). A cut never separates an access key mark
// from the character it marks.
LineFit fit_line(std::u32string_view text, Marks marks, int pixels, int floor, int room,
                 const LineMeasure& measure);

// A caption as read: "&&" as "&", the access key marks dropped.
std::u32string without_access_marks(std::u32string_view caption);

}  // namespace zortana::dialog
