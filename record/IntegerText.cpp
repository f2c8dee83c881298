#include "record/IntegerText.h"

#include <charconv>

namespace zortana::record {
namespace {

bool all_digits(std::string_view s, int base) {
  for (char c : s) {
    const bool decimal = c >= '0' && c <= '9';
    const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!decimal && !(base == 16 && hex)) return false;
  }
  return !s.empty();
}

}  // namespace

std::optional<std::int64_t> parse_integer(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // from_chars takes a sign of its own, so the digits are checked first; the magnitude
  // is read unsigned, so the most negative value needs no negation of a signed number.
  if (!all_digits(s, base)) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = INT64_MAX;
  if (magnitude > (negative ? kMaxPositive + 1 : kMaxPositive)) return std::nullopt;
  // Unsigned negation wraps as defined, and the conversion back is exact in C++20.
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace zortana::record
