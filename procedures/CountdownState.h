#pragma once
// The countdown shared by the opening and the timer: remaining seconds, the warning
// threshold and the four-character display "[nn]".

#include <array>
#include <cstdint>

namespace zortana::procedures {

struct CountdownState {
  std::int16_t remaining = 0;
  std::int16_t threshold = 0;
  std::array<char, 4> display{'[', '0', '0', ']'};
};

// The digit rule: the absolute value modulo 100, as two digits, tens first; no sign.
constexpr void write_digits(CountdownState& s, std::int16_t value) {
  const std::int32_t v = value < 0 ? -std::int32_t{value} : std::int32_t{value};
  const std::int32_t two = v % 100;
  s.display[1] = static_cast<char>('0' + two / 10);
  s.display[2] = static_cast<char>('0' + two % 10);
}

// Starting values of every opening.
constexpr void clear(CountdownState& s) {
  s.remaining = 0;
  s.threshold = 0;
  s.display[1] = '0';
  s.display[2] = '0';
}

}  // namespace zortana::procedures
