#include "dialog/WindowPlacement.h"

#include <algorithm>

namespace zortana::dialog {
namespace {

// How far the point lies outside the area (0 inside it), squared.
long long distance_squared(const Rect& area, Point p) {
  const auto outside = [](int v, int low, int size) -> long long {
    if (v < low) return low - v;
    if (v >= low + size) return v - (low + size - 1);
    return 0;
  };
  const long long dx = outside(p.x, area.x, area.width);
  const long long dy = outside(p.y, area.y, area.height);
  return dx * dx + dy * dy;
}

// The available area of the screen that holds the point, else of the one nearest to it
// (the first of equals: the primary screen comes first).
std::optional<Rect> screen_at(const PlacementScene& scene, Point p) {
  if (scene.screens.empty()) return std::nullopt;
  const Rect* best = &scene.screens.front();
  for (const Rect& s : scene.screens) {
    if (distance_squared(s, p) < distance_squared(*best, p)) best = &s;
  }
  return *best;
}

Point centred(const Rect& area, Size window) {
  return {area.x + (area.width - window.width) / 2, area.y + (area.height - window.height) / 2};
}

// Moves the window back inside the area where it would leave it (the left and top
// edges win when the window is larger than the area).
Point kept_inside(Point p, const std::optional<Rect>& area, Size window) {
  if (!area) return p;
  p.x = std::max(area->x, std::min(p.x, area->x + area->width - window.width));
  p.y = std::max(area->y, std::min(p.y, area->y + area->height - window.height));
  return p;
}

Point on_primary(const PlacementScene& scene, Size window) {
  if (scene.screens.empty()) return {};
  return kept_inside(centred(scene.screens.front(), window), scene.screens.front(), window);
}

// Mode 1: over the owner, else on the screen under the pointer, else on the primary.
Point over_owner(const PlacementScene& scene, Size window) {
  if (scene.owner) {
    return kept_inside(centred(*scene.owner, window), screen_at(scene, scene.owner->centre()),
                       window);
  }
  if (scene.pointer) {
    const auto screen = screen_at(scene, *scene.pointer);
    if (screen) return kept_inside(centred(*screen, window), screen, window);
  }
  return on_primary(scene, window);
}

Point at(Point p, const PlacementScene& scene, Size window) {
  const Point centre{p.x + window.width / 2, p.y + window.height / 2};
  return kept_inside(p, screen_at(scene, centre), window);
}

}  // namespace

std::optional<Point> place_window(const FormPlacement& placement, Size window,
                                  const PlacementScene& scene) {
  const Point given{placement.left, placement.top};
  switch (placement.start_position.value_or(0)) {
    case 1:
      return over_owner(scene, window);
    case 2:
      return on_primary(scene, window);
    case 3:
      if (scene.system_places) return std::nullopt;
      return on_primary(scene, window);
    default:  // 0, 4, unset and any other value: at FormLeft/FormTop
      return at(given, scene, window);
  }
}

}  // namespace zortana::dialog
