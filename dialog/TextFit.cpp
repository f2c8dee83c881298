#include "dialog/TextFit.h"

#include <algorithm>
#include <vector>

namespace zortana::dialog {
namespace {

// Where a cut may fall: after each character, or after each "&x" pair of a caption.
std::vector<std::size_t> cut_points(std::u32string_view text, Marks marks) {
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (marks == Marks::AccessKeys && text[i] == U'&' && i + 1 < text.size()) ++i;
    points.push_back(i + 1);
  }
  return points;
}

// The longest start of the text that fits with "…" after it (widths grow with length).
std::u32string cut_with_ellipsis(std::u32string_view text, Marks marks, int pixels, int room,
                                 const LineMeasure& measure) {
  const std::vector<std::size_t> points = cut_points(text, marks);
  std::u32string candidate;
  const auto fits = [&](std::size_t kept) {
    candidate.assign(text.substr(0, kept));
    candidate.push_back(kEllipsis);
    return measure.width(candidate, pixels) <= room;
  };
  std::size_t low = 0, high = points.size();  // points[low - 1] fits; points[high] does not
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (fits(points[mid - 1])) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  std::u32string out(text.substr(0, low == 0 ? 0 : points[low - 1]));
  out.push_back(kEllipsis);
  return out;
}

}  // namespace

LineFit fit_line(std::u32string_view text, Marks marks, int pixels, int floor, int room,
                 const LineMeasure& measure) {
  if (measure.width(text, pixels) <= room) return {std::u32string(text), pixels, true};
  const int smallest = std::min(pixels, floor);
  for (int px = pixels - 1; px >= smallest; --px) {
    if (measure.width(text, px) <= room) return {std::u32string(text), px, true};
  }
  return {cut_with_ellipsis(text, marks, smallest, room, measure), smallest, false};
}

std::u32string without_access_marks(std::u32string_view caption) {
  std::u32string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == U'&' && i + 1 < caption.size()) ++i;
    out.push_back(caption[i]);
  }
  return out;
}

}  // namespace zortana::dialog
