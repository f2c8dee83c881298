#pragma once
// The procedures that own an activation record in every delivery frame, in frame order.

#include <array>
#include <cstdint>
#include <string_view>

namespace zortana::events {

enum class Procedure : std::uint8_t {
  Dispatcher,
  OnBt3Click,
  OnBt2Click,
  OnBt1Click,
  OnTimer,
  VACIAR,
  OnOpened,
  Count
};

inline constexpr std::array<std::string_view, std::size_t(Procedure::Count)> kProcedureNames{
    "F-ZOR", "OnBt3Click", "OnBt2Click", "OnBt1Click", "OnTimer", "VACIAR", "OnOpened"};

constexpr std::string_view procedure_name(Procedure p) {
  return kProcedureNames[std::size_t(p)];
}

}  // namespace zortana::events
