#pragma once
// The working frame of one delivery, cleared at its start; nothing in it survives it.

#include <array>

#include "events/Procedure.h"
#include "runtime/ProcedureAbi.h"

namespace zortana::events {

struct DeliveryFrame {
  runtime::FrameHeader header;
  std::array<runtime::ActivationRecord, std::size_t(Procedure::Count)> records;

  runtime::ActivationRecord& record(Procedure p) { return records[std::size_t(p)]; }
};

}  // namespace zortana::events
