/*
 * Converts field texts between UTF-16 and fixed-width Windows-1252. Encoding takes one code point
 * at a time, and the first that cannot be stored ends the work with a reason; the length is
 * checked after that, then the padding added. Decoding drops the padding and widens each byte.
 */
#include "host/win32/RecordText.h"

#include <cstdio>

#include "record/Cp1252.h"

namespace zortana::runtime {
namespace {

// Widens unit by unit, which is right for ASCII alone.
std::wstring wide(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// "U+2713", as the command-line tool names a character.
std::wstring code_point_label(char32_t cp) {
  wchar_t label[16];
  std::swprintf(label, 16, L"U+%04X", unsigned(cp));
  return label;
}

}  // namespace

bool encode_field_text(record::Field field, std::wstring_view text, std::string* bytes,
                       std::wstring* why) {
  const auto& l = record::layout(field);
  const std::wstring name = wide(l.name);
  const std::wstring limit = name + L" holds at most " + std::to_wstring(l.length) + L" characters";
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = char32_t(text[i]);
    const bool high = cp >= 0xD800 && cp <= 0xDBFF;
    const bool low_next = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (high && low_next) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
      // extra step of i skips the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      *why = name + L": the text holds a lone surrogate (" + code_point_label(cp) + L"); " + limit +
             L" of Windows-1252";
      return false;
    }
    const auto byte = record::unicode_to_cp1252(cp);
    if (!byte) {
      // For a pair, i already stands on the low half, so the character starts at i - 1.
      const std::wstring shown =
          cp >= 0x10000 ? std::wstring(text.substr(i - 1, 2)) : std::wstring(1, wchar_t(cp));
      *why = name + L": '" + shown + L"' (" + code_point_label(cp) +
             L") has no Windows-1252 form (" + limit + L" of Windows-1252)";
      return false;
    }
    out.push_back(char(*byte));
    ++characters;
  }
  // Tested after the loop, so the message can give the full count, and an unencodable character is
  // reported before an excess of length.
  if (characters > l.length) {
    *why = name + L": the text has " + std::to_wstring(characters) + L" characters; " + limit;
    return false;
  }
  // The length is within the limit here, so this only pads: 3 characters in a field of 5 gain two
  // spaces.
  out.resize(l.length, ' ');
  *bytes = std::move(out);
  return true;
}

std::wstring decode_field_text(std::span<const char> bytes) {
  // Spaces that ended the original text go with the padding: "ab " comes back as "ab".
  const std::string_view kept =
      record::trim_trailing_spaces(std::string_view(bytes.data(), bytes.size()));
  std::wstring text;
  for (const char c : kept) {
    const char32_t cp = record::cp1252_to_unicode(static_cast<unsigned char>(c));
    text.push_back(wchar_t(cp));  // every Windows-1252 character is in the BMP
  }
  return text;
}

}  // namespace zortana::runtime
