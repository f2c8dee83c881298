#pragma once
// Which control and event run which procedure, with the statement reported when
// running it fails.

#include <array>
#include <cstdint>

#include "dialog/Control.h"
#include "dialog/FormRuntime.h"
#include "events/Procedure.h"

namespace zortana::events {

struct Route {
  std::int32_t control_id;
  std::int32_t event_id;
  Procedure procedure;
  std::uint32_t statement;
};

inline constexpr std::array<Route, 5> kRoutes{{
    {dialog::control_id(dialog::Control::Form), dialog::kEventOpened, Procedure::OnOpened, 64},
    {dialog::control_id(dialog::Control::BT1), dialog::kEventClick, Procedure::OnBt1Click, 69},
    {dialog::control_id(dialog::Control::BT2), dialog::kEventClick, Procedure::OnBt2Click, 74},
    {dialog::control_id(dialog::Control::BT3), dialog::kEventClick, Procedure::OnBt3Click, 79},
    {dialog::control_id(dialog::Control::TIMER), dialog::kEventTick, Procedure::OnTimer, 84},
}};

inline constexpr std::uint32_t kHandBackStatement = 87;
inline constexpr std::uint32_t kResetStatement = 240;

// The row for the delivery: the first row naming the control decides, and its event
// must match; no other row is tried. Null when no procedure runs.
constexpr const Route* route(std::int32_t control_id, std::int32_t event_id) {
  for (const auto& r : kRoutes) {
    if (r.control_id == control_id) return r.event_id == event_id ? &r : nullptr;
  }
  return nullptr;
}

}  // namespace zortana::events
