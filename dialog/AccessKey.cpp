/*
 * Splits a caption into shown text and key position, then decodes and folds that one byte so that
 * it compares with a typed character.
 */
#include "dialog/AccessKey.h"

#include "record/Cp1252.h"

namespace zortana::dialog {

MarkedCaption parse_access_key(std::string_view caption) {
  MarkedCaption out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      out.text.push_back(caption[i]);
      continue;
    }
    // Steps onto the marked character: "Save && &Quit" becomes "Save & Quit" with key 7, the
    // length of the text before Q is added.
    if (++i == caption.size()) break;
    if (caption[i] != '&' && caption[i] != ' ' && !out.key) out.key = out.text.size();
    out.text.push_back(caption[i]);
  }
  return out;
}

std::optional<char32_t> access_key(std::string_view caption) {
  const MarkedCaption marked = parse_access_key(caption);
  if (!marked.key) return std::nullopt;
  const auto byte = static_cast<unsigned char>(marked.text[*marked.key]);
  return fold_access_key(record::cp1252_to_unicode(byte));
}

char32_t fold_access_key(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // Latin-1 capitals except the multiplication sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // These capitals lie outside Latin-1, so the 0x20 offset does not apply to them.
  switch (c) {
    case 0x160:  // S with caron
    case 0x152:  // OE
    case 0x17D:  // Z with caron
      return c + 1;
    case 0x178:  // Y with diaeresis
      return 0xFF;
    default:
      return c;
  }
}

}  // namespace zortana::dialog
