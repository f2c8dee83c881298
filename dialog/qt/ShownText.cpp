/*
 * Decodes Windows-1252 bytes to visible code points, then converts them to a QString.
 */
#include "dialog/qt/ShownText.h"

#include "dialog/VisibleText.h"

namespace zortana::dialog {

QString shown_text(std::string_view cp1252) {
  const std::u32string shown = visible_text(cp1252);
  return QString::fromUcs4(shown.data(), qsizetype(shown.size()));
}

}  // namespace zortana::dialog
