#include "dialog/qt/ShownText.h"

#include "dialog/ControlStandIn.h"
#include "record/Cp1252.h"

namespace zortana::dialog {

QString shown_text(std::string_view cp1252) {
  QString out;
  out.reserve(qsizetype(cp1252.size()));
  for (const char byte : cp1252) {
    const char32_t c =
        control_stand_in(record::cp1252_to_unicode(static_cast<unsigned char>(byte)));
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

}  // namespace zortana::dialog
