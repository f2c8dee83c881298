#include "events/StaticArea.h"
#include "procedures/Procedures.h"

namespace zortana::procedures {

// Every opening starts the countdown from its starting values.
void clear_countdown() {
  clear(events::static_area().countdown);
}

}  // namespace zortana::procedures
