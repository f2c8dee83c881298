#pragma once
// The statements a procedure performs: one control operation each, followed by the
// failure test. A refused operation is reported with its statement number and the
// procedure goes on with its next statement.

#include <cstdint>
#include <span>

#include "dialog/Control.h"
#include "dialog/Operation.h"
#include "events/DeliveryFrame.h"
#include "events/Procedure.h"
#include "record/ExchangeRecord.h"

namespace zortana::events {

class Statements;
using ProcedureBody = void (*)(Statements&);

class Statements {
 public:
  Statements(DeliveryFrame& frame, runtime::ActivationRecord& record)
      : frame_(frame), record_(record) {}

  // The exchange record, through the address bound at the first delivery.
  record::ExchangeRecord record() const;

  void set_text(dialog::Control c, dialog::Operation op, std::span<const char> value,
                std::uint32_t statement);
  void set_boolean(dialog::Control c, dialog::Operation op, std::int16_t word,
                   std::uint32_t statement);
  void set_integer(dialog::Control c, dialog::Operation op, std::int32_t value,
                   std::uint32_t statement);
  void call(dialog::Control c, dialog::Operation op, std::uint32_t statement);
  void sound_alert(std::int32_t kind, std::uint32_t statement);
  // Deactivate on the form; its boolean result lands in the given word.
  void deactivate(std::int16_t& result, std::uint32_t statement);
  void check_get(std::int16_t& holder, std::uint32_t statement);
  void check_set(std::int16_t state, std::uint32_t statement);
  // Runs a section under its own activation record, as a runtime operation.
  void perform(Procedure section, ProcedureBody body, std::uint32_t statement);
  // An explicit exit statement: records its number; the caller then returns.
  void exit(std::uint32_t statement);

 private:
  void tested(std::int32_t result, std::uint32_t statement);
  dialog::ObjectRef object(dialog::Control c) const;

  DeliveryFrame& frame_;
  runtime::ActivationRecord& record_;
};

// Thrown after the runtime refused a re-entered procedure: the delivery ends at once
// and the entry hands back.
struct DeliveryEnded {};

// Runs a procedure in its activation record: link, guard, body, end. Returns the
// procedure's last result.
std::int32_t run_procedure(DeliveryFrame& frame, Procedure p, std::uint32_t return_point,
                           ProcedureBody body);

}  // namespace zortana::events
