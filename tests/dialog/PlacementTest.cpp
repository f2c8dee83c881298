// Where each start position puts the window, on one screen and on two, with and
// without an owner or a pointer, always kept on a screen.

#include <gtest/gtest.h>

#include <array>

#include "dialog/WindowPlacement.h"

namespace zortana::dialog {

// Checks where place_window puts a window for a start mode, a requested place and a scene of
// screens, pointer and owner. Tables of cases go through check, which builds the FormPlacement and
// compares the result; smaller tests cover a terminal, a screen smaller than the window and a
// scene with no screens. This printer shows points readably in failures. It stays in Point's own
// namespace, outside the unnamed one, because GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

constexpr Size kWindow{363, 152};
// The primary screen, a taskbar at its bottom; a second, smaller one to its right.
constexpr std::array<Rect, 2> kTwoScreens{{{0, 0, 1280, 1000}, {1280, 0, 1000, 800}}};

struct Case {
  const char* what;
  std::optional<std::int32_t> mode;
  int left, top;
  std::optional<Point> pointer;
  std::optional<Rect> owner;
  std::optional<Point> expected;  // nothing: the window manager's place
};

// The window size is the same for each case; an expected value of nothing must match an empty
// result, not a point.
void check(const Case& c, const PlacementScene& scene) {
  const FormPlacement placement{c.mode, c.left, c.top};
  EXPECT_EQ(place_window(placement, kWindow, scene), c.expected) << c.what;
}

TEST(WindowPlacement, EveryStartPositionOnTwoScreens) {
  const Point centre_primary{(1280 - 363) / 2, (1000 - 152) / 2};
  // Halves are truncated: 1280 + 637 / 2 gives 1598, and 648 / 2 gives 324. The screen's own left
  // edge has to be added, or the window would land on the primary screen.
  const Point centre_second{1280 + (1000 - 363) / 2, (800 - 152) / 2};
  // Points are kept on a screen after they are worked out. For the owner at 1100,900 centring
  // gives 969,874, which is pulled back to 917,848. A window at 1200 has 80 columns on the primary
  // screen and 283 on the second, so it moves to 1280.
  const Case cases[] = {
      {"unset: the design place", std::nullopt, 540, 268, {}, {}, Point{540, 268}},
      {"0 at the design place", 0, 540, 268, {}, {}, Point{540, 268}},
      {"0 at a moved place", 0, 10, 20, {}, {}, Point{10, 20}},
      {"1 no owner: pointer's screen", 1, 540, 268, Point{1500, 10}, {}, centre_second},
      {"1 no owner, pointer on primary", 1, 540, 268, Point{3, 3}, {}, centre_primary},
      {"1 no owner, no pointer", 1, 540, 268, {}, {}, centre_primary},
      {"1 pointer off every screen", 1, 0, 0, Point{-500, -500}, {}, centre_primary},
      {"1 pointer right of all", 1, 0, 0, Point{9000, 10}, {}, centre_second},
      {"1 over the owner", 1, 0, 0, Point{1500, 10}, Rect{100, 100, 600, 400},
       Point{100 + (600 - 363) / 2, 100 + (400 - 152) / 2}},
      {"1 owner at a screen's edge",
       1,
       0,
       0,
       {},
       Rect{1100, 900, 100, 100},
       Point{1280 - 363, 1000 - 152}},
      {"1 owner on the second screen",
       1,
       0,
       0,
       {},
       Rect{1300, 600, 100, 100},
       Point{1280, 600 + (100 - 152) / 2}},
      {"2 primary, whatever the pointer", 2, 540, 268, Point{1500, 10}, {}, centre_primary},
      {"3 the window manager's", 3, 540, 268, {}, {}, std::nullopt},
      {"4 given", 4, 200, 300, {}, {}, Point{200, 300}},
      {"4 at 1,1", 4, 1, 1, {}, {}, Point{1, 1}},
      {"4 on the second screen", 4, 1500, 600, {}, {}, Point{1500, 600}},
      {"4 low on the second screen", 4, 1500, 750, {}, {}, Point{1500, 800 - 152}},
      {"4 far off: on the nearest screen", 4, 30000, 30000, {}, {}, Point{2280 - 363, 800 - 152}},
      {"4 negative: kept on", 4, -50, -9, {}, {}, Point{0, 0}},
      {"4 across the screens' edge", 4, 1200, 100, {}, {}, Point{1280, 100}},
      {"out of range 77: as 0", 77, 10, 20, {}, {}, Point{10, 20}},
      {"out of range -3: as 0", -3, 30000, 20, {}, {}, Point{2280 - 363, 20}},
      {"4 far left: on the primary", 4, -30000, 500, {}, {}, Point{0, 500}},
  };
  const PlacementScene base{kTwoScreens, std::nullopt, std::nullopt, true};
  for (const Case& c : cases) {
    // A fresh copy per case keeps one case's pointer or owner out of the next.
    PlacementScene scene = base;
    scene.pointer = c.pointer;
    scene.owner = c.owner;
    check(c, scene);
  }
}

TEST(WindowPlacement, WithoutAWindowManagerMode3IsCentred) {
  // A terminal measures in character cells: (80 - 75) / 2 and (24 - 20) / 2 both give 2, and the
  // furthest place that still fits is 5,4.
  const std::array<Rect, 1> terminal{{{0, 0, 80, 24}}};
  const PlacementScene scene{terminal, std::nullopt, std::nullopt, false};
  EXPECT_EQ(place_window({3, 0, 0}, {75, 20}, scene), (Point{2, 2}));
  EXPECT_EQ(place_window({1, 0, 0}, {75, 20}, scene), (Point{2, 2}));
  EXPECT_EQ(place_window({2, 0, 0}, {75, 20}, scene), (Point{2, 2}));
  EXPECT_EQ(place_window({4, 108, 30}, {75, 20}, scene), (Point{5, 4}));
}

// The right and bottom limits turn negative here (300 - 363 = -63), so the top-left limit has to
// win over them.
TEST(WindowPlacement, AWindowLargerThanTheScreenKeepsItsTopLeftOnIt) {
  const std::array<Rect, 1> small{{{0, 0, 300, 100}}};
  const PlacementScene scene{small, std::nullopt, std::nullopt, true};
  for (std::int32_t mode : {0, 1, 2, 4}) {
    EXPECT_EQ(place_window({mode, 540, 268}, kWindow, scene), (Point{0, 0})) << mode;
  }
}

TEST(WindowPlacement, WithNoScreenKnownNothingIsClamped) {
  const PlacementScene scene{};
  EXPECT_EQ(place_window({4, 30000, -5}, kWindow, scene), (Point{30000, -5}));
  // With no screen to centre on, mode 2 falls back to the origin and ignores the requested 1,1.
  EXPECT_EQ(place_window({2, 1, 1}, kWindow, scene), (Point{0, 0}));
}

}  // namespace
}  // namespace zortana::dialog
