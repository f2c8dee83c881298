#include "dialog/VisibleText.h"

#include "dialog/ControlStandIn.h"
#include "record/Cp1252.h"

namespace zortana::dialog {

std::u32string visible_text(std::string_view cp1252) {
  std::u32string out;
  out.reserve(cp1252.size());
  for (const char byte : cp1252) {
    // Where char is signed, bytes from 0x80 up would be negative without this cast.
    out.push_back(control_stand_in(record::cp1252_to_unicode(static_cast<unsigned char>(byte))));
  }
  return out;
}

std::string visible_utf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (const char32_t c : visible_text(cp1252)) {
    // Every character here is below U+10000: at most three bytes.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      // The euro sign, byte 0x80, is U+20AC and becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace zortana::dialog
