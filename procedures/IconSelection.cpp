/*
 * Picks the bitmap of IMAGEN1 from the record's ICON_INDEX during the opening, then refreshes the
 * control.
 */
#include "dialog/IconTable.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {

using dialog::Control;
using dialog::kIconPaths;
using dialog::Operation;

void icon(Statements& s) {
  s.set_boolean(Control::IMAGEN1, Operation::ImageOption, 0, 442);
  const std::int16_t index = s.record().integer(record::Field::ICON_INDEX);
  // ICON_INDEX counts from 1, the table from 0: 3 takes entry 2, while 0, 9 or a negative value
  // takes entry 8.
  if (index >= 1 && index <= 8) {
    s.set_text(Control::IMAGEN1, Operation::PictureFile, kIconPaths[std::size_t(index - 1)], 446);
  } else {
    s.set_text(Control::IMAGEN1, Operation::PictureFile, kIconPaths[8], 448);
  }
  s.call(Control::IMAGEN1, Operation::Refresh, 451);
}

}  // namespace zortana::procedures
