#include "dialog/tty/VisibleText.h"

#include "dialog/ControlStandIn.h"
#include "record/Cp1252.h"

namespace zortana::dialog::tty {

std::u32string visible_text(std::span<const char> cp1252, const Showable& showable) {
  std::u32string out;
  out.reserve(cp1252.size());
  for (const char byte : cp1252) {
    const char32_t c =
        control_stand_in(record::cp1252_to_unicode(static_cast<unsigned char>(byte)));
    out.push_back(c < 0x80 || showable(c) ? c : U'?');
  }
  return out;
}

}  // namespace zortana::dialog::tty
