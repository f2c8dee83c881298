/*
 * Makes text fit for one line of a terminal and prints messages in that form. printable_text
 * decodes one UTF-8 sequence at a time and either copies it whole or passes its bytes to
 * escape_byte; print_message sends the result to standard error.
 */
#include "cli/PrintableText.h"

#include <cstdio>

namespace zortana::cli {
namespace {

void escape_byte(unsigned char c, std::string& out) {
  constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case 0x1B:
      out += "\\e";
      return;
    default:
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
  }
}

// The length of the valid UTF-8 sequence at the start of s and its code point, or 0.
std::size_t utf8_sequence(std::string_view s, char32_t& cp) {
  // Reads s[0] unchecked, so s must not be empty; the loop in printable_text sees to that.
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // min catches overlong forms: E0 80 AF decodes to 0x2F, below the 0x800 that three bytes need,
  // and is refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t cp = 0;
    const std::size_t length = utf8_sequence(text, cp);
    // After a failed decode cp may be 0 or half built, so length == 0 is tested as well. Only one
    // byte is then dropped, and decoding resumes at the next, which keeps valid characters after a
    // bad byte.
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    if (length == 0 || control) {
      // A control character shows every byte of its form; an invalid byte shows alone.
      for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i) {
        escape_byte(static_cast<unsigned char>(text[i]), out);
      }
      text.remove_prefix(length == 0 ? 1 : length);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

void print_message(std::string_view message) {
  // The newline is added after escaping, so it is the only real one in the line.
  const std::string line = "zortana: " + printable_text(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zortana::cli
