#pragma once
// The one failure report every procedure makes when the form runtime refused an
// operation: the statement number goes into the current record, then RtRaise 16.

#include <cstdint>

#include "events/DeliveryFrame.h"

namespace zortana::events {

void ReportFailure(DeliveryFrame& frame, std::uint32_t statement);

}  // namespace zortana::events
