#include "events/StaticArea.h"
#include "procedures/FocusTable.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {

using dialog::Operation;
using record::Field;

constexpr std::int16_t kTimerOn = -1;

// Arms the countdown when one is asked for, then gives the default control the focus
// (or settles the form when none qualifies); the opening procedure ends here.
void countdown_and_focus(Statements& s) {
  const record::ExchangeRecord r = s.record();
  CountdownState& countdown = events::static_area().countdown;
  const std::int16_t seconds = r.integer(Field::COUNTDOWN_SECONDS);
  if (seconds > 0) {
    s.set_boolean(Control::TEXTO5, Operation::Visible, 1, 457);
    if (seconds >= 3) countdown.threshold = static_cast<std::int16_t>(seconds / 3);
    countdown.remaining = seconds;
    write_digits(countdown, seconds);
    s.set_text(Control::TEXTO5, Operation::Caption, countdown.display, 462);
    s.call(Control::TEXTO5, Operation::Refresh, 463);
    s.set_boolean(Control::TIMER, Operation::TimerEnabled, kTimerOn, 464);
  }
  const auto cell = focus_cell(r.integer(Field::DEFAULT_BUTTON), r.integer(Field::BUTTON_SET));
  if (cell) {
    s.call(cell->control, Operation::SetFocus, cell->statement);
    s.exit(exit_statement(*cell));
    return;
  }
  s.call(Control::Form, Operation::SettleForm, kSettleStatement);
}

}  // namespace zortana::procedures
