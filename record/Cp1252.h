#pragma once
// Windows-1252 <-> UTF-8, for showing record texts and for filling them from UTF-8 input.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zortana::record {

// Unicode code point of one Windows-1252 byte; the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char32_t cp1252_to_unicode(unsigned char byte);

// Windows-1252 byte for a code point, or nothing when the code page lacks it.
std::optional<unsigned char> unicode_to_cp1252(char32_t code_point);

std::string cp1252_to_utf8(std::span<const char> text);

// Result of encoding UTF-8 into Windows-1252: the bytes, or the first character
// that cannot be stored (or that the UTF-8 is malformed).
struct Cp1252Encoding {
  std::string bytes;
  bool ok = true;
  std::string bad_character;  // UTF-8 of the offending character, or the bad bytes
};
Cp1252Encoding utf8_to_cp1252(std::string_view utf8);

// Text without its trailing spaces.
std::string_view trim_trailing_spaces(std::string_view text);

}  // namespace zortana::record
