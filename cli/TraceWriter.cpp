#include "cli/TraceWriter.h"

#include <cerrno>
#include <variant>

#include "cli/Json.h"
#include "dialog/Control.h"
#include "events/RoutingTable.h"
#include "record/Cp1252.h"

namespace zortana::cli {

std::string TraceWriter::delivery_line(std::int32_t control_id, std::int32_t event_id) {
  // Either lookup may find nothing. The name or procedure is then null, but the line is still
  // written with both numeric ids, so an unrouted event stays visible.
  const auto control = dialog::control_from_id(control_id);
  const auto* row = events::route(control_id, event_id);
  std::string line = "{\"delivery\":{\"control\":";
  line += control ? json_string(dialog::control_name(*control)) : "null";
  line += ",\"control_id\":" + std::to_string(control_id);
  line += ",\"event_id\":" + std::to_string(event_id) + "},\"procedure\":";
  line += row != nullptr ? json_string(events::procedure_name(row->procedure)) : "null";
  line += "}";
  return line;
}

std::string TraceWriter::operation_line(const dialog::OperationRecord& op) {
  std::string line = "{\"op\":" + json_string(dialog::info(op.op).name);
  line += ",\"control\":" + json_string(dialog::control_name(op.control));
  // An argument that is neither text nor a number leaves "arg" out altogether. Text is held as
  // Windows-1252 bytes and converted because JSON is exchanged as UTF-8.
  if (const auto* text = std::get_if<dialog::TextArgument>(&op.arg)) {
    line += ",\"arg\":" + json_string(record::cp1252_to_utf8(text->bytes));
  } else if (const auto* number = std::get_if<std::int32_t>(&op.arg)) {
    line += ",\"arg\":" + std::to_string(*number);
  }
  // Tests for presence, not value, so a result of 0 is still printed.
  if (op.result) line += ",\"result\":" + std::to_string(*op.result);
  if (op.refused) line += ",\"refused\":true";
  line += "}";
  return line;
}

std::string TraceWriter::report_line(const runtime::FailureReport& report) {
  return "{\"report\":" + std::to_string(report.statement) +
         ",\"procedure\":" + json_string(report.procedure) + "}";
}

std::string TraceWriter::guard_line(std::string_view procedure) {
  return "{\"guard\":" + json_string(procedure) + "}";
}

void TraceWriter::on_delivery(std::int32_t control_id, std::int32_t event_id) {
  write(delivery_line(control_id, event_id));
}

void TraceWriter::on_operation(const dialog::OperationRecord& op) {
  write(operation_line(op));
}

void TraceWriter::on_report(const runtime::FailureReport& report) {
  write(report_line(report));
}

void TraceWriter::on_guard(std::string_view procedure) {
  write(guard_line(procedure));
}

void TraceWriter::write(const std::string& line) {
  errno = 0;
  const bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size() &&
                       std::fputc('\n', out_) != EOF;
  if (!written && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
}

}  // namespace zortana::cli
