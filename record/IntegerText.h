#pragma once
// Integers as hosts and scripts write them: decimal or 0x-hex, with an optional sign.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zortana::record {

// The whole text as an integer, or nothing when any character is left over.
std::optional<std::int64_t> parse_integer(std::string_view text);

}  // namespace zortana::record
