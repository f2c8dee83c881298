#pragma once
// Form colours (0x00BBGGRR) in the eight colours every colour terminal has.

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

}  // namespace zortana::dialog::tty
