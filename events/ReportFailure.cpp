/*
 * Stores the statement number in the current activation record, then raises the failure with that
 * record's address. The number goes in first so that the runtime finds it there.
 */
#include "events/ReportFailure.h"

#include "events/ConstantArea.h"
#include "events/StaticArea.h"

namespace zortana::events {

void ReportFailure(DeliveryFrame& frame, std::uint32_t statement) {
  runtime::ActivationRecord* current = frame.header.current;
  current->position = runtime::StatementPosition{0, statement};
  runtime::ActivationRecord* const arguments[1] = {current};
  constant_area().imports.rt_raise(static_area().header.control_block, runtime::kRaiseFailure,
                                   arguments);
}

}  // namespace zortana::events
