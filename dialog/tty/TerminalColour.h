#pragma once
// Form colours (0x00BBGGRR) in the colours a terminal has: the eight every colour
// terminal has, and the nearest of the xterm 256-colour palette where there are 256.

#include "dialog/FormDesign.h"

namespace zortana::dialog::tty {

// The ANSI colour numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white (light grey).
enum class AnsiColour : short { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

// Each channel at half strength or more lights its colour bit; system colours (the
// window-text colour among them) are black, as in the window.
constexpr AnsiColour ansi_colour(Colour c) {
  if ((c & 0x80000000u) != 0) return AnsiColour::Black;
  const unsigned red = (c & 0xFFu) >= 0x80u ? 1u : 0u;
  const unsigned green = ((c >> 8) & 0xFFu) >= 0x80u ? 2u : 0u;
  const unsigned blue = ((c >> 16) & 0xFFu) >= 0x80u ? 4u : 0u;
  return AnsiColour(red | green | blue);
}

static_assert(ansi_colour(kRed) == AnsiColour::Red);
static_assert(ansi_colour(kNavy) == AnsiColour::Blue);
static_assert(ansi_colour(kLightGrey) == AnsiColour::White);
static_assert(ansi_colour(kDarkGrey) == AnsiColour::Black);
static_assert(ansi_colour(kSystemWindowText) == AnsiColour::Black);

namespace detail {

// The channel values of the xterm 6x6x6 colour cube (colours 16 to 231).
inline constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

constexpr int squared_distance(Colour c, int red, int green, int blue) {
  const int r = static_cast<int>(c & 0xFFu) - red;
  const int g = static_cast<int>((c >> 8) & 0xFFu) - green;
  const int b = static_cast<int>((c >> 16) & 0xFFu) - blue;
  return r * r + g * g + b * b;
}

}  // namespace detail

// The xterm-256 colour nearest to a form colour, among the cube (16-231) and the grey
// ramp (232-255, 8 + 10 n); the first sixteen are left out, since every terminal sets
// them its own way. System colours are black, as in ansi_colour.
constexpr short xterm256_colour(Colour c) {
  if ((c & 0x80000000u) != 0) c = kBlack;
  short best = 16;
  int best_distance = detail::squared_distance(c, 0, 0, 0);
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        const int d = detail::squared_distance(c, detail::kCubeLevels[r], detail::kCubeLevels[g],
                                               detail::kCubeLevels[b]);
        if (d < best_distance) {
          best_distance = d;
          best = static_cast<short>(16 + 36 * r + 6 * g + b);
        }
      }
    }
  }
  for (int n = 0; n < 24; ++n) {
    const int level = 8 + 10 * n;
    const int d = detail::squared_distance(c, level, level, level);
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<short>(232 + n);
    }
  }
  return best;
}

// The band's 80,80,80 is grey 239 (78,78,78).
static_assert(xterm256_colour(kDarkGrey) == 239);
static_assert(xterm256_colour(kBlack) == 16);
static_assert(xterm256_colour(kWhite) == 231);
static_assert(xterm256_colour(kRed) == 196);
static_assert(xterm256_colour(kLightGrey) == 250);

}  // namespace zortana::dialog::tty
