#include "dialog/qt/WindowPlacement.h"

#include <algorithm>

namespace zortana::dialog {
namespace {

ScreenPoint centre(const ScreenRect& area, int width, int height) {
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2};
}

// Moves the window back inside the area where it would leave it (the left and top
// edges win when the window is larger than the area).
ScreenPoint keep_inside(ScreenPoint p, const ScreenRect& area, int width, int height) {
  p.x = std::max(area.x, std::min(p.x, area.x + area.width - width));
  p.y = std::max(area.y, std::min(p.y, area.y + area.height - height));
  return p;
}

}  // namespace

std::optional<ScreenPoint> place_window(const FormPlacement& placement, int width, int height,
                                        const Screens& screens) {
  switch (placement.start_position.value_or(0)) {
    case 1:
      return centre(screens.pointer, width, height);
    case 2:
      return centre(screens.primary, width, height);
    case 3:
      return std::nullopt;
    default:
      return keep_inside({placement.left, placement.top}, screens.desktop, width, height);
  }
}

}  // namespace zortana::dialog
