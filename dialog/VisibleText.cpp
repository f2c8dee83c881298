#include "dialog/VisibleText.h"

#include "dialog/ControlStandIn.h"
#include "record/Cp1252.h"

namespace zortana::dialog {

std::u32string visible_text(std::string_view cp1252) {
  std::u32string out;
  out.reserve(cp1252.size());
  for (const char byte : cp1252) {
    out.push_back(control_stand_in(record::cp1252_to_unicode(static_cast<unsigned char>(byte))));
  }
  return out;
}

}  // namespace zortana::dialog
