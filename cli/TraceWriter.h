#pragma once
// The --trace output: one JSON object a line for every delivery, operation, failure
// report and guard refusal, in the order they happen.

#include <cstdio>
#include <string>

#include "dialog/FormRuntime.h"
#include "runtime/ProcedureRuntime.h"

namespace zortana::cli {

class TraceWriter final : public dialog::FormObserver, public runtime::RuntimeObserver {
 public:
  explicit TraceWriter(std::FILE* out) : out_(out) {}

  void on_delivery(std::int32_t control_id, std::int32_t event_id) override;
  void on_operation(const dialog::OperationRecord& op) override;
  void on_report(const runtime::FailureReport& report) override;
  void on_guard(std::string_view procedure) override;

  // The lines as they are written (also used by the tests of the format).
  static std::string delivery_line(std::int32_t control_id, std::int32_t event_id);
  static std::string operation_line(const dialog::OperationRecord& op);
  static std::string report_line(const runtime::FailureReport& report);
  static std::string guard_line(std::string_view procedure);

  // The errno of the first line that could not be written, or 0: a line-by-line trace
  // meets a full disk while a line is written, and the stream keeps no reason for it.
  int failure() const { return failure_; }

 private:
  void write(const std::string& line);
  std::FILE* out_;
  int failure_ = 0;
};

}  // namespace zortana::cli
