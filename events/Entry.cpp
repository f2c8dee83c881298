/*
 * Carries one event through from the form runtime to the procedure runtime. The delivery starts
 * with a cleared frame, while the marks, the bound record address and the return code sit in the
 * static area. The routing table picks the procedure, run_procedure runs it under the dispatcher's
 * record, and its last result goes into the hand-back.
 */
#include "events/Entry.h"

#include "events/ConstantArea.h"
#include "events/DeliveryFrame.h"
#include "events/ReportFailure.h"
#include "events/RoutingTable.h"
#include "events/Statements.h"
#include "events/StaticArea.h"
#include "procedures/Procedures.h"

namespace zortana::events {
namespace {

constexpr std::uint8_t kActive = 0x80;
constexpr std::uint8_t kInitialised = 4;

ProcedureBody body_of(Procedure p) {
  switch (p) {
    case Procedure::OnOpened:
      return &procedures::OnOpened;
    case Procedure::OnBt1Click:
      return &procedures::OnBt1Click;
    case Procedure::OnBt2Click:
      return &procedures::OnBt2Click;
    case Procedure::OnBt3Click:
      return &procedures::OnBt3Click;
    case Procedure::OnTimer:
      return &procedures::OnTimer;
    default:
      // Dispatcher and VACIAR have no body here; no route names them, so a routed procedure gets a
      // body.
      return nullptr;
  }
}

}  // namespace

std::int32_t entry(dialog::ObjectRef const* objects, const std::int32_t* control_id,
                   const std::int32_t* event_id, void* arg4, void* arg5) {
  DeliveryFrame frame{};
  StaticArea& s = static_area();
  runtime::StaticAreaHeader& h = s.header;
  const ConstantArea& k = constant_area();

  // Start must come before the mark is set below: it is passed 0 on the first delivery and 4 on
  // later ones.
  frame.header.token = k.imports.rt_plan.start(h.control_block, h.initialised_mark == 0 ? 0 : 4,
                                               program_descriptor(), h, &k, frame.header, 0);
  h.active_mark |= kActive;
  if (h.initialised_mark == 0) {
    h.initialised_mark = kInitialised;
    k.imports.rt_bind_external(h.control_block, k.record);
  }

  runtime::ActivationRecord& own = frame.record(Procedure::Dispatcher);
  own.flags = runtime::kRunning | runtime::kRouting;
  // run_procedure links the new record to the current one, so the dispatcher's record must be in
  // place before any procedure runs.
  frame.header.current = &own;
  frame.header.args = runtime::EntryArguments{objects, control_id, event_id, arg4, arg5};
  h.return_code = 0;

  // A record that could not be bound has no address: running a procedure then would
  // write through nothing, so no procedure runs.
  const Route* row = route(*frame.header.args.control_id, *frame.header.args.event_id);
  if (row != nullptr && h.record_address != nullptr) {
    try {
      own.last_result =
          run_procedure(frame, row->procedure, row->statement, body_of(row->procedure));
      // Looks at the dispatcher's own mark; failures inside the procedure are tested against that
      // procedure's record.
      if (own.failure_mark != 0) ReportFailure(frame, row->statement);
    } catch (const DeliveryEnded&) {
      frame.header.current = &own;  // a refused re-entry: straight to the hand-back
    }
  }

  own.position = runtime::StatementPosition{0, kHandBackStatement};
  // Clears just the 0x80 bit and keeps the others; a refused re-entry comes through here too.
  h.active_mark = static_cast<std::uint8_t>(h.active_mark & ~kActive);
  const std::int32_t result_pair[2] = {own.last_result, 0};
  return k.imports.rt_plan.hand_back(h.control_block, frame.header.token, result_pair,
                                     h.return_code);
}

}  // namespace zortana::events
