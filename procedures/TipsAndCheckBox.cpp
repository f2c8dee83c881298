#include "procedures/Procedures.h"

namespace zortana::procedures {

using dialog::Control;
using dialog::Operation;
using record::Field;

// Tips of all three buttons; the check box when its caption is not blank; its tip.
void tips_and_check_box(Statements& s) {
  const record::ExchangeRecord r = s.record();
  s.set_text(Control::BT1, Operation::TipText, r.text(Field::TIP_BT1), 422);
  s.set_text(Control::BT2, Operation::TipText, r.text(Field::TIP_BT2), 423);
  s.set_text(Control::BT3, Operation::TipText, r.text(Field::TIP_BT3), 424);
  if (!r.is_blank(Field::CHECK_CAPTION)) {
    s.set_boolean(Control::CHECK1, Operation::Visible, 1, 429);
    s.set_text(Control::CHECK1, Operation::Caption, r.text(Field::CHECK_CAPTION), 430);
    if (r.digit(Field::CHECK_INITIAL) != 0) {
      s.check_set(1, 434);
    } else {
      s.check_set(0, 432);
    }
  }
  s.set_text(Control::CHECK1, Operation::TipText, r.text(Field::TIP_CHECK), 438);
}

}  // namespace zortana::procedures
