#pragma once
// Integers as hosts and scripts write them: an optional single sign, then decimal digits
// or 0x and hex digits. Nothing else is a number: "--2", "+-5", "0x-5", " 5" and "5 " are not.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zortana::record {

// The whole text as an integer, or nothing when it is not one or does not fit 64 bits
// (from -9223372036854775808 to 9223372036854775807).
std::optional<std::int64_t> parse_integer(std::string_view text);

}  // namespace zortana::record
