#include "procedures/Procedures.h"

#include "events/RoutingTable.h"

namespace zortana::procedures {

// Turns the record into a configured dialog, stretch by stretch in a fixed order.
void OnOpened(Statements& s) {
  s.perform(events::Procedure::VACIAR, &VACIAR, events::kResetStatement);
  clear_countdown();
  place_and_title(s);
  alert_sound(s);
  button_set(s);
  tips_and_check_box(s);
  icon(s);
  countdown_and_focus(s);
}

}  // namespace zortana::procedures
