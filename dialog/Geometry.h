#pragma once
// Plain screen geometry the shared rules take and give: window systems convert their
// own types (pixels, or cells in the terminal) to these and back.

namespace zortana::dialog {

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};
struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool contains(Point p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  Point centre() const { return {x + width / 2, y + height / 2}; }
};

}  // namespace zortana::dialog
