#pragma once
// A form runtime over the real entry, sharing one exchange record through the
// registry, with the operation log and failure reports at hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/FormRuntime.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"

namespace zortana::testing {

// The record every engine test shares: the dialog binds it once per load.
inline record::RecordBuffer& shared_record() {
  static record::RecordBuffer buffer = [] {
    record::RecordBuffer b = record::blank_record();
    return b;
  }();
  static const bool shared = [] {
    runtime::RecordRegistry::instance().share(record::kRecordName, buffer);
    return true;
  }();
  (void)shared;
  return buffer;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : bytes(shared_record()), rec(bytes.data()), form(&events::entry) {
    form.keep_log(true);
    bytes = record::blank_record();
    runtime::ProcedureRuntime::instance().clear_reports();
  }

  void set(record::Field f, std::int16_t v) { rec.set_integer(f, v); }
  void set_text(record::Field f, std::string_view text) {
    const auto& l = record::layout(f);
    for (std::size_t i = 0; i < l.length; ++i) {
      bytes[l.offset + i] = std::byte(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
    }
  }
  std::int16_t get(record::Field f) const { return rec.integer(f); }

  // Opens the form; the log keeps the operations of every opening of this test.
  void open() { form.do_modal(); }
  void click(dialog::Control button) {
    form.deliver(dialog::control_id(button), dialog::kEventClick);
  }
  void tick() { form.deliver(dialog::control_id(dialog::Control::TIMER), dialog::kEventTick); }

  std::vector<std::uint32_t> reported() const {
    std::vector<std::uint32_t> out;
    for (const auto& r : runtime::ProcedureRuntime::instance().reports())
      out.push_back(r.statement);
    return out;
  }

  // Every logged operation as "CONTROL.Operation" or "CONTROL.Operation=arg", in order;
  // refused ones end in " refused".
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const auto& op : form.log()) out.push_back(describe(op));
    return out;
  }
  // The operations logged since the given position.
  std::vector<std::string> ops_from(std::size_t first) const {
    auto all = ops();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
  }

  static std::string describe(const dialog::OperationRecord& op) {
    std::string s =
        std::string(dialog::control_name(op.control)) + "." + std::string(dialog::info(op.op).name);
    if (const auto* t = std::get_if<dialog::TextArgument>(&op.arg)) s += "=" + t->bytes;
    if (const auto* i = std::get_if<std::int32_t>(&op.arg))
      s.append("=").append(std::to_string(*i));
    if (op.result) s += "->" + std::to_string(*op.result);
    if (op.refused) s += " refused";
    return s;
  }

  record::RecordBuffer& bytes;
  record::ExchangeRecord rec;
  dialog::FormRuntime form;
};

}  // namespace zortana::testing
