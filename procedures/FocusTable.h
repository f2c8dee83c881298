#pragma once
// Which control takes the focus at the end of the opening, by DEFAULT_BUTTON (1 to 3)
// and BUTTON_SET (0 to 6), with the statement number of its SetFocus.

#include <array>
#include <cstdint>
#include <optional>

#include "dialog/Control.h"

namespace zortana::procedures {

struct FocusCell {
  dialog::Control control;
  std::uint32_t statement;
};

using dialog::Control;

// Rows DEFAULT_BUTTON 1, 2, 3; columns BUTTON_SET 0 to 6.
inline constexpr std::array<std::array<FocusCell, 7>, 3> kFocusTable{{
    {{{Control::BT1, 474},
      {Control::BT1, 474},
      {Control::BT1, 474},
      {Control::BT1, 474},
      {Control::BT1, 474},
      {Control::BT1, 474},
      {Control::CHECK1, 477}}},
    {{{Control::BT1, 484},
      {Control::BT2, 487},
      {Control::BT2, 487},
      {Control::BT2, 487},
      {Control::BT2, 487},
      {Control::BT2, 487},
      {Control::CHECK1, 490}}},
    {{{Control::BT1, 497},
      {Control::BT1, 497},
      {Control::BT3, 500},
      {Control::BT3, 500},
      {Control::BT1, 503},
      {Control::BT1, 503},
      {Control::CHECK1, 506}}},
}};

// The SettleForm called when no control takes the focus.
inline constexpr std::uint32_t kSettleStatement = 514;

constexpr std::optional<FocusCell> focus_cell(std::int16_t default_button, std::int16_t set) {
  if (default_button < 1 || default_button > 3 || set < 0 || set > 6) return std::nullopt;
  return kFocusTable[std::size_t(default_button - 1)][std::size_t(set)];
}

// The explicit exit that follows each SetFocus carries the next statement number.
constexpr std::uint32_t exit_statement(const FocusCell& cell) {
  return cell.statement + 1;
}

}  // namespace zortana::procedures
