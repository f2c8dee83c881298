#pragma once
// The order in which assistive technology reads the form's controls: as a person reads
// the window, top to bottom and left column first. The band's line, then the icon at the
// left, the message lines beside it, the buttons below them, and the bottom line's check
// box before the countdown at its right. The form, the band's shape and the timer show
// nothing of their own and have no place in it.

#include <algorithm>
#include <array>

#include "dialog/FormDesign.h"

namespace zortana::dialog {

inline constexpr std::array<Control, 10> kReadingOrder{
    Control::TEXTO1,                                     // the band
    Control::IMAGEN1,                                    // the icon, left of the lines
    Control::TEXTO2,  Control::TEXTO3, Control::TEXTO4,  // the message lines
    Control::BT1,     Control::BT2,    Control::BT3,     // the buttons, left to right
    Control::CHECK1,                                     // the bottom line: check box,
    Control::TEXTO5,                                     // then the countdown at its right
};

// Each control that can show something is read once; decoration is never read.
constexpr bool reading_order_complete() {
  for (const ControlDesign& d : kFormDesign) {
    const bool shows =
        d.kind != ControlKind::Form && d.kind != ControlKind::Shape && d.kind != ControlKind::Timer;
    if (std::ranges::count(kReadingOrder, d.control) != (shows ? 1 : 0)) return false;
  }
  return true;
}
static_assert(reading_order_complete());

}  // namespace zortana::dialog
