/*
 * Turns each statement of a procedure into one call through the service table, followed by a
 * failure test. Argument values are first placed in the static area's argument blocks, and the
 * service gets their address. run_procedure gives each procedure its own activation record,
 * chained to its caller's, and perform uses it to nest a section inside a running procedure.
 */
#include "events/Statements.h"

#include <algorithm>

#include "events/ConstantArea.h"
#include "events/ReportFailure.h"
#include "events/StaticArea.h"

namespace zortana::events {
namespace {

using dialog::ArgType;
using dialog::InvokeKind;

const runtime::ServiceTable& services() {
  return constant_area().imports;
}

// Puts a text at the start of the text area, spaces after it.
const char* text_argument(std::span<const char> value) {
  // Blanks just the part the previous text filled, then copies the new one: after 8 characters, a
  // text of 5 leaves 3 spaces behind it. Longer texts are cut to the area's size. The value must
  // not itself lie in this area, since the blanking comes before the copy.
  ArgumentBlocks& a = static_area().args;
  const std::size_t n = std::min(value.size(), a.text.size());
  std::fill_n(a.text.begin(), a.text_used, ' ');
  std::copy_n(value.begin(), n, a.text.begin());
  a.text_used = static_cast<std::uint32_t>(n);
  return a.text.data();
}

}  // namespace

record::ExchangeRecord Statements::record() const {
  return record::ExchangeRecord(static_area().header.record_address);
}

dialog::ObjectRef Statements::object(dialog::Control c) const {
  // The object table comes with the event, so the reference is looked up afresh for each
  // statement.
  return frame_.header.args.objects[dialog::object_table_position(c)];
}

// The result is stored whatever its value; the record's failure mark, not the result, decides
// whether a report is made.
void Statements::tested(std::int32_t result, std::uint32_t statement) {
  record_.last_result = result;
  if (record_.failure_mark != 0) ReportFailure(frame_, statement);
}

void Statements::set_text(dialog::Control c, dialog::Operation op, std::span<const char> value,
                          std::uint32_t statement) {
  const char* area = text_argument(value);
  tested(services().invoke_by_id(object(c), &dialog::descriptor(op), std::int32_t(InvokeKind::Set),
                                 dialog::kResultNone, nullptr, 0, 1, std::int32_t(ArgType::Text),
                                 area),
         statement);
}

void Statements::set_boolean(dialog::Control c, dialog::Operation op, std::int16_t word,
                             std::uint32_t statement) {
  // The word is copied to the static area because the service takes the argument by address; a
  // later set_boolean overwrites it.
  ArgumentBlocks& a = static_area().args;
  a.boolean = word;
  tested(services().invoke_by_id(object(c), &dialog::descriptor(op), std::int32_t(InvokeKind::Set),
                                 dialog::kResultNone, nullptr, 0, 1, std::int32_t(ArgType::Boolean),
                                 &a.boolean),
         statement);
}

void Statements::set_integer(dialog::Control c, dialog::Operation op, std::int32_t value,
                             std::uint32_t statement) {
  ArgumentBlocks& a = static_area().args;
  a.integer = value;
  tested(services().invoke_by_id(object(c), &dialog::descriptor(op), std::int32_t(InvokeKind::Set),
                                 dialog::kResultNone, nullptr, 0, 1, std::int32_t(ArgType::Integer),
                                 &a.integer),
         statement);
}

// No argument goes along: count and type are 0 and the address is null.
void Statements::call(dialog::Control c, dialog::Operation op, std::uint32_t statement) {
  tested(services().invoke_by_id(object(c), &dialog::descriptor(op), std::int32_t(InvokeKind::Call),
                                 dialog::kResultNone, nullptr, 0, 0, 0, nullptr),
         statement);
}

// The boolean result goes to the argument blocks and is not handed to the caller, unlike that of
// deactivate.
void Statements::sound_alert(std::int32_t kind, std::uint32_t statement) {
  ArgumentBlocks& a = static_area().args;
  a.integer = kind;
  tested(services().invoke_by_id(
             object(dialog::Control::Form), &dialog::descriptor(dialog::Operation::SoundAlert),
             std::int32_t(InvokeKind::Call), dialog::kResultBooleanByRef, &a.sound_result, 0, 1,
             std::int32_t(ArgType::SoundInteger), &a.integer),
         statement);
}

void Statements::deactivate(std::int16_t& result, std::uint32_t statement) {
  tested(services().invoke_by_id(object(dialog::Control::Form),
                                 &dialog::descriptor(dialog::Operation::Deactivate),
                                 std::int32_t(InvokeKind::Call), dialog::kResultBooleanByRef,
                                 &result, 0, 0, 0, nullptr),
         statement);
}

// The check box value has its own get and set services, outside invoke_by_id, but goes through the
// same failure test.
void Statements::check_get(std::int16_t& holder, std::uint32_t statement) {
  tested(services().check_get_value(object(dialog::Control::CHECK1), &holder), statement);
}

void Statements::check_set(std::int16_t state, std::uint32_t statement) {
  ArgumentBlocks& a = static_area().args;
  a.check_state = state;
  tested(services().check_set_value(object(dialog::Control::CHECK1), &a.check_state), statement);
}

// When run_procedure returns, the caller's record is current again, so a failure found here is
// reported in the caller's record. The section's last result also becomes the caller's. If the
// section is refused, DeliveryEnded passes through and the test is skipped.
void Statements::perform(Procedure section, ProcedureBody body, std::uint32_t statement) {
  tested(run_procedure(frame_, section, statement, body), statement);
}

// Does not leave the body by itself; statements after it would still run unless the body returns.
void Statements::exit(std::uint32_t statement) {
  record_.position = runtime::StatementPosition{0, statement};
}

std::int32_t run_procedure(DeliveryFrame& frame, Procedure p, std::uint32_t return_point,
                           ProcedureBody body) {
  runtime::ActivationRecord& rec = frame.record(p);
  // Guard: a procedure still running in this delivery is refused; its body does not
  // run again and the delivery ends. The test comes before the link so the running
  // instance's link to its caller stays intact.
  if ((rec.flags & runtime::kRunning) != 0) {
    services().rt_plan.refuse(static_area().header.control_block, runtime::kRefuseReentry,
                              return_point);
    throw DeliveryEnded{};
  }
  // Link and flag must be set before the body runs: ReportFailure writes to the current record,
  // and the guard above relies on the flag.
  rec.previous = frame.header.current;
  frame.header.current = &rec;
  rec.flags |= runtime::kRunning;
  rec.return_point = return_point;
  Statements statements(frame, rec);
  body(statements);
  // Reached when the body returns normally. DeliveryEnded skips these lines, and the entry then
  // resets the current record itself. Clearing the flag lets the same procedure run again later in
  // this delivery, for example a section performed twice in a row.
  frame.header.current = rec.previous;
  rec.flags &= ~runtime::kRunning;
  return rec.last_result;
}

}  // namespace zortana::events
