/*
 * Holds the fixed starting data of the form as a compile-time table, one row per control. The
 * model copies the changeable settings out of it at each reset, while the runtime reads a
 * control's kind from it to decide which operations apply. Lookups index the table directly by
 * control, so the row order is part of the contract and is checked during compilation.
 */
#pragma once
// The form's design: every control with its kind, geometry and design settings.

#include <array>
#include <cstdint>
#include <string_view>

#include "dialog/Control.h"

namespace zortana::dialog {

// The numeric values matter: kind_bit in Operation.h shifts 1 by them into an 8-bit set. CheckBox
// is 6, so one more kind would fit and a ninth would lose its bit.
enum class ControlKind : std::uint8_t { Form, Image, Shape, Label, PushButton, Timer, CheckBox };

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour.
using Colour = std::uint32_t;
// Bit 31 is set, so the low bits are a system colour index and not blue, green and red amounts.
inline constexpr Colour kSystemWindowText = 0x80000008;
inline constexpr Colour kLightGrey = 0x00C0C0C0;
inline constexpr Colour kDarkGrey = 0x00505050;
inline constexpr Colour kBlack = 0x00000000;
inline constexpr Colour kWhite = 0x00FFFFFF;
// The 0x80 is in the blue byte, the highest of the three here; read as red-green-blue it would be
// a dark red.
inline constexpr Colour kNavy = 0x00800000;
inline constexpr Colour kRed = 0x000000FF;
// Has the top bit set as well, so code that resolves colours must test for this value before it
// tests for a system colour.
inline constexpr Colour kTransparent = 0xFFFFFFFF;  // no background of its own

// The family is a view, so it must refer to text that outlives the font, as the string literals
// below do.
struct Font {
  std::string_view family;
  double points;
  bool bold;
};
inline constexpr Font kUiFont{"Segoe UI", 9.0, false};
inline constexpr Font kUiBold{"Segoe UI", 9.0, true};
inline constexpr Font kCheckFont{"Segoe UI", 8.25, true};

// Visibility, fore colour, picture and interval are only starting values, which DialogModel::reset
// copies into the live state. The other fields are not copied there and have to be read from the
// design itself.
struct ControlDesign {
  Control control;
  std::string_view name;
  ControlKind kind;
  int left, top, width, height;
  Colour fore, back;
  Font font;
  bool visible;
  // True for the same four controls that kTabOrder lists; change both together.
  bool tab_stop;
  bool border;
  std::string_view picture;  // image only
  // The interval alone does not start the timer: after a reset timer_enabled is false until a
  // TimerEnabled operation sets it.
  int interval_ms;           // timer only
  int text_width;            // labels: characters the label is formatted for
};

// One row per control, in design order (control number 1 to 13).
inline constexpr std::array<ControlDesign, kControlCount> kFormDesign{{
    {Control::Form,
     "F-ZOR",
     ControlKind::Form,
     540,
     268,
     363,
     152,
     kSystemWindowText,
     kLightGrey,
     kUiFont,
     true,
     false,
     false,
     {},
     0,
     0},
    {Control::IMAGEN1, "IMAGEN1", ControlKind::Image, 15, 54, 48, 48, kBlack, kTransparent, kUiFont,
     true, false, false, ".\\Img\\Zor\\Warning.bmp", 0, 0},
    {Control::CmShape1,
     "CmShape1",
     ControlKind::Shape,
     0,
     0,
     364,
     18,
     kDarkGrey,
     kDarkGrey,
     kUiFont,
     true,
     false,
     false,
     {},
     0,
     0},
    {Control::TEXTO2,
     "TEXTO2",
     ControlKind::Label,
     78,
     30,
     280,
     15,
     kBlack,
     kTransparent,
     kUiFont,
     true,
     false,
     false,
     {},
     0,
     50},
    {Control::TEXTO3,
     "TEXTO3",
     ControlKind::Label,
     78,
     48,
     280,
     15,
     kBlack,
     kTransparent,
     kUiFont,
     true,
     false,
     false,
     {},
     0,
     50},
    {Control::BT1,
     "BT1",
     ControlKind::PushButton,
     102,
     90,
     69,
     28,
     kWhite,
     kDarkGrey,
     kUiFont,
     true,
     true,
     false,
     {},
     0,
     0},
    {Control::BT2,
     "BT2",
     ControlKind::PushButton,
     186,
     90,
     69,
     28,
     kWhite,
     kDarkGrey,
     kUiFont,
     true,
     true,
     false,
     {},
     0,
     0},
    {Control::BT3,
     "BT3",
     ControlKind::PushButton,
     270,
     90,
     69,
     28,
     kWhite,
     kDarkGrey,
     kUiFont,
     true,
     true,
     false,
     {},
     0,
     0},
    {Control::TEXTO1,
     "TEXTO1",
     ControlKind::Label,
     3,
     2,
     350,
     12,
     kWhite,
     kTransparent,
     kUiFont,
     true,
     false,
     false,
     {},
     0,
     50},
    {Control::TIMER,
     "TIMER",
     ControlKind::Timer,
     15,
     105,
     38,
     38,
     kBlack,
     kTransparent,
     kUiFont,
     false,
     false,
     false,
     {},
     1000,
     0},
    {Control::TEXTO5,
     "TEXTO5",
     ControlKind::Label,
     327,
     126,
     30,
     19,
     kNavy,
     kLightGrey,
     kUiBold,
     true,
     false,
     true,
     {},
     0,
     4},
    {Control::TEXTO4,
     "TEXTO4",
     ControlKind::Label,
     78,
     66,
     280,
     15,
     kBlack,
     kTransparent,
     kUiFont,
     true,
     false,
     false,
     {},
     0,
     50},
    {Control::CHECK1,
     "CHECK1",
     ControlKind::CheckBox,
     87,
     126,
     217,
     17,
     kSystemWindowText,
     kLightGrey,
     kCheckFont,
     true,
     true,
     false,
     {},
     0,
     0},
}};

// Constant-time lookup without a search; it is right only while row i describes the control with
// index i, which the assertion below guarantees.
constexpr const ControlDesign& design(Control c) {
  return kFormDesign[index_of(c)];
}

// Compares each row's own control with its position. If two rows were swapped, design would return
// the geometry and kind of the wrong control.
constexpr bool design_in_control_order() {
  for (std::size_t i = 0; i < kFormDesign.size(); ++i) {
    if (index_of(kFormDesign[i].control) != i) return false;
  }
  return true;
}
// Turns a misplaced row into a compile error instead of a wrong control at run time.
static_assert(design_in_control_order());

// Keyboard focus moves among the visible tab stops in this order.
inline constexpr std::array<Control, 4> kTabOrder{Control::BT1, Control::BT2, Control::BT3,
                                                  Control::CHECK1};

}  // namespace zortana::dialog
