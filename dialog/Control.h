#pragma once
// The form F-ZOR and its twelve controls, numbered in design order. Events name a
// control by 0x7000000 plus its number; the object table holds control n at n + 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zortana::dialog {

enum class Control : std::uint8_t {
  Form = 1,
  IMAGEN1 = 2,
  CmShape1 = 3,
  TEXTO2 = 4,
  TEXTO3 = 5,
  BT1 = 6,
  BT2 = 7,
  BT3 = 8,
  TEXTO1 = 9,
  TIMER = 10,
  TEXTO5 = 11,
  TEXTO4 = 12,
  CHECK1 = 13,
};

inline constexpr std::size_t kControlCount = 13;
inline constexpr std::int32_t kControlIdBase = 0x7000000;
// Object table: position 0 is the form, position n + 1 is control n; 1 and 2 unused.
inline constexpr std::size_t kObjectTableSize = kControlCount + 2;

constexpr std::size_t index_of(Control c) {
  return std::size_t(c) - 1;
}
constexpr std::int32_t control_id(Control c) {
  return kControlIdBase + std::int32_t(c);
}
constexpr std::size_t object_table_position(Control c) {
  return c == Control::Form ? 0 : std::size_t(c) + 1;
}

std::optional<Control> control_from_id(std::int32_t id);
std::optional<Control> control_from_name(std::string_view name);
std::string_view control_name(Control c);

inline constexpr std::array<Control, kControlCount> kAllControls{
    Control::Form,   Control::IMAGEN1, Control::CmShape1, Control::TEXTO2, Control::TEXTO3,
    Control::BT1,    Control::BT2,     Control::BT3,      Control::TEXTO1, Control::TIMER,
    Control::TEXTO5, Control::TEXTO4,  Control::CHECK1,
};

}  // namespace zortana::dialog
