/*
 * Decodes a text through dialog::visible_text, then checks its non-ASCII characters in place, so
 * the length stays the same.
 */
#include "dialog/tty/VisibleText.h"

#include "dialog/VisibleText.h"

namespace zortana::dialog::tty {

std::u32string visible_text(std::string_view cp1252, const Showable& showable) {
  std::u32string out = dialog::visible_text(cp1252);
  for (char32_t& c : out) {
    if (c >= 0x80 && !showable(c)) c = U'?';
  }
  return out;
}

}  // namespace zortana::dialog::tty
