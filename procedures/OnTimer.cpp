/*
 * Runs one tick: lowers the shared countdown, redraws it and, once it reaches 0, stops the timer,
 * records ANSWER_TIMEOUT and closes the form. It relies on countdown_and_focus having set the
 * remaining seconds and the threshold before enabling the timer.
 */
#include "dialog/FormDesign.h"
#include "events/StaticArea.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {

using dialog::Control;
using dialog::Operation;
using record::Field;

// One second of the countdown; at 0 or below, the timeout answer and the close.
void OnTimer(Statements& s) {
  CountdownState& countdown = events::static_area().countdown;
  countdown.remaining = static_cast<std::int16_t>(countdown.remaining - 1);
  write_digits(countdown, countdown.remaining);
  s.set_text(Control::TEXTO5, Operation::Caption, countdown.display, 168);
  // With 10 seconds the threshold is 10 / 3 = 3, so red starts at 3; a start below 3 seconds keeps
  // threshold 0.
  if (countdown.remaining <= countdown.threshold) {
    s.set_integer(Control::TEXTO5, Operation::ForeColor, std::int32_t(dialog::kRed), 170);
  }
  s.call(Control::TEXTO5, Operation::Refresh, 172);
  if (countdown.remaining > 0) return;

  events::ArgumentBlocks& args = events::static_area().args;
  s.set_boolean(Control::TIMER, Operation::TimerEnabled, 0, 176);
  record::ExchangeRecord r = s.record();
  // Held in 32 bits so that the magnitude of -32768 can be formed.
  const std::int32_t default_button = r.integer(Field::DEFAULT_BUTTON);
  const std::int32_t magnitude = default_button < 0 ? -default_button : default_button;
  // A default of 0 is stored as 1, which keeps a timeout distinct from a click, where respond
  // writes 0.
  r.set_unsigned_integer(Field::ANSWER_TIMEOUT,
                         static_cast<std::uint16_t>(default_button == 0 ? 1 : magnitude));
  s.deactivate(args.boolean, 182);
}

}  // namespace zortana::procedures
