#pragma once
// Module-wide working storage: filled from the module's initial data at load and
// kept until unload. Everything the dialog remembers between deliveries lives here.

#include <array>
#include <cstdint>

#include "procedures/CountdownState.h"
#include "runtime/ProcedureAbi.h"

namespace zortana::events {

inline constexpr std::size_t kTextAreaSize = 8192;

// Argument blocks of the control operations. The text area always holds spaces
// beyond its current value, so each text argument reaches the form runtime at the
// start of 8192 characters filled up with spaces.
struct ArgumentBlocks {
  std::array<char, kTextAreaSize> text = spaces();
  std::uint32_t text_used = 0;  // characters of the current value
  std::int16_t boolean = 0;     // also receives the result of the timer's Deactivate
  std::int32_t integer = 0;
  std::int16_t check_state = 0;
  std::int16_t sound_result = 0;

  static constexpr std::array<char, kTextAreaSize> spaces() {
    std::array<char, kTextAreaSize> a{};
    a.fill(' ');
    return a;
  }
};

struct StaticArea {
  runtime::StaticAreaHeader header;
  procedures::CountdownState countdown;
  std::array<std::int16_t, 3> value_holders{};  // of OnBt1Click, OnBt2Click, OnBt3Click
  ArgumentBlocks args;
};

StaticArea& static_area();
// Back to the state right after loading, as when the module is loaded anew.
void reload_static_area();

}  // namespace zortana::events
