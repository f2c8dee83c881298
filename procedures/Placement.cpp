/*
 * Positions the form, settles it, then fills its title and four text lines from the record.
 * Corrected values go back into the record, so the mode and coordinates read afterwards are the
 * ones applied.
 */
#include <array>

#include "procedures/Procedures.h"

namespace zortana::procedures {
namespace {

using dialog::Control;
using dialog::Operation;
using record::Field;

constexpr std::int16_t kDefaultLeft = 200;
constexpr std::int16_t kDefaultTop = 300;

struct CaptionStep {
  Control control;
  Field field;
  std::uint32_t statement;
};
constexpr std::array<CaptionStep, 5> kCaptions{{
    {Control::Form, Field::TITLE, 272},
    {Control::TEXTO1, Field::LINE_1, 273},
    {Control::TEXTO2, Field::LINE_2, 274},
    {Control::TEXTO3, Field::LINE_3, 275},
    {Control::TEXTO4, Field::LINE_4, 276},
}};

}  // namespace

// Places the window as POS_MODE asks (writing defaults back), then caption and lines.
void place_and_title(Statements& s) {
  record::ExchangeRecord r = s.record();
  // Modes above 4 become 1. Negative modes are kept and match neither branch below, so no position
  // is set for them.
  if (r.integer(Field::POS_MODE) > 4) r.set_integer(Field::POS_MODE, 1);
  const std::int16_t mode = r.integer(Field::POS_MODE);
  if (mode >= 0 && mode <= 3) {
    s.set_integer(Control::Form, Operation::StartPosition, mode, 253);
  } else if (mode == 4) {
    s.set_integer(Control::Form, Operation::StartPosition, 4, 257);
    // Only mode 4 uses the coordinates, and each is defaulted on its own: POS_X 0 with POS_Y 50
    // gives left 200, top 50.
    if (r.integer(Field::POS_X) < 1) r.set_integer(Field::POS_X, kDefaultLeft);
    if (r.integer(Field::POS_Y) < 1) r.set_integer(Field::POS_Y, kDefaultTop);
    s.set_integer(Control::Form, Operation::FormLeft, r.integer(Field::POS_X), 264);
    s.set_integer(Control::Form, Operation::FormTop, r.integer(Field::POS_Y), 265);
  }
  s.call(Control::Form, Operation::SettleForm, 268);
  for (const CaptionStep& step : kCaptions) {
    s.set_text(step.control, Operation::Caption, r.text(step.field), step.statement);
  }
}

}  // namespace zortana::procedures
