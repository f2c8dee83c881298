/*
 * Converts text between Windows-1252 and UTF-8 one character at a time, with Unicode code points
 * in between. Every byte has a code point, so decoding to UTF-8 rejects nothing; the other
 * direction stops at the first malformed sequence or unsupported character and reports it in the
 * result. One table serves both ways, indexed by byte in one and searched by value in the other.
 */
#include "record/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace zortana::record {
namespace {

// Code points of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The size of the code point picks the sequence length; the lead byte takes the top bits and each
// later byte six more. The euro sign, 0x20AC, needs three bytes: E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  auto put = [&out](std::uint32_t v) { out.push_back(static_cast<char>(v)); };
  const auto c = static_cast<std::uint32_t>(cp);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when malformed.
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // The leading one bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte such
  // as 0x80 cannot start a sequence and gives 0.
  std::size_t len = b0 < 0x80           ? 1
                    : (b0 >> 5) == 0x6  ? 2
                    : (b0 >> 4) == 0xE  ? 3
                    : (b0 >> 3) == 0x1E ? 4
                                        : 0;
  if (len == 0 || i + len > text.size()) return 0;
  std::uint32_t v = len == 1   ? b0
                    : len == 2 ? (b0 & 0x1Fu)
                    : len == 3 ? (b0 & 0x0Fu)
                               : (b0 & 0x07u);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b & 0x3Fu);
  }
  // Smallest value allowed for each length, which rejects overlong forms: C0 80 decodes to 0,
  // below 0x80.
  constexpr std::array<std::uint32_t, 5> kMin{0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  cp = static_cast<char32_t>(v);
  return len;
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
  return byte;
}

std::optional<unsigned char> unicode_to_cp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::string cp1252_to_utf8(std::span<const char> text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(c)));
  return out;
}

Cp1252Encoding utf8_to_cp1252(std::string_view utf8) {
  Cp1252Encoding result;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = decode_utf8(utf8, i, cp);
    if (len == 0) {
      // The bytes converted before the failure stay in the result, so callers must look at ok
      // before using them.
      result.ok = false;
      result.bad_character = "malformed UTF-8";
      return result;
    }
    const auto byte = unicode_to_cp1252(cp);
    if (!byte) {
      result.ok = false;
      result.bad_character = std::string(utf8.substr(i, len));
      return result;
    }
    result.bytes.push_back(static_cast<char>(*byte));
    i += len;
  }
  return result;
}

// Text areas are mostly trailing spaces (8192 characters for a value of a few), so
// the spaces are skipped eight at a time.
std::string_view trim_trailing_spaces(std::string_view text) {
  constexpr std::uint64_t kEightSpaces = 0x2020202020202020ull;
  std::size_t end = text.size();
  while (end >= 8) {
    std::uint64_t word = 0;
    // Copying avoids any alignment requirement, and byte order does not matter because all eight
    // bytes of the constant are equal.
    std::memcpy(&word, text.data() + end - 8, 8);
    // The byte loop finishes the job: for "ab" and 13 spaces, one word takes the end from 15 to 7,
    // then single steps reach 2.
    if (word != kEightSpaces) break;
    end -= 8;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  // The result is a view into the caller's text and is valid only as long as that text is.
  return text.substr(0, end);
}

}  // namespace zortana::record
