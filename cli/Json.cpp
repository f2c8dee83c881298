/*
 * Turns UTF-8 text into a quoted JSON string in one pass over its bytes; bytes that need no escape
 * are copied as they come, without checking that they form valid UTF-8.
 */
#include "cli/Json.h"

#include <array>

namespace zortana::cli {

std::string json_string(std::string_view utf8) {
  constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char ch = utf8[i];
    // Plain char may be signed; a byte from 0x80 up would then be negative, pass the c < 0x20 test
    // and index kHex out of range.
    const auto c = static_cast<unsigned char>(ch);
    // The C1 controls U+0080..U+009F (C2 80..C2 9F) too: a terminal may act on them.
    if (c == 0xC2 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        out += "\\u00";
        out.push_back(kHex[next >> 4]);
        out.push_back(kHex[next & 0xF]);
        ++i;
        continue;
      }
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace zortana::cli
