#pragma once
// The procedure runtime: starts and ends deliveries, refuses a re-entered procedure,
// binds the external record, and keeps every failure report. It never shows a window.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/ProcedureAbi.h"

namespace zortana::runtime {

struct FailureReport {
  std::uint32_t statement;
  std::string_view procedure;
};

// Told of what the runtime does, in order (the command-line trace listens here).
class RuntimeObserver {
 public:
  virtual ~RuntimeObserver() = default;
  virtual void on_report(const FailureReport&) {}
  virtual void on_guard(std::string_view /*procedure*/) {}
  virtual void on_bind_failed(std::string_view /*name*/, std::size_t /*length*/) {}
};

class ProcedureRuntime {
 public:
  static ProcedureRuntime& instance();

  std::uint8_t start(ControlBlock& block, std::int32_t later, const ProgramDescriptor& program,
                     StaticAreaHeader& static_area, FrameHeader& frame);
  void refuse(ControlBlock& block, std::int32_t code, std::uint32_t return_point);
  std::int32_t hand_back(ControlBlock& block, std::uint8_t token, const std::int32_t* result_pair,
                         std::int32_t return_code);
  std::int32_t bind_external(ControlBlock& block, const RecordDescriptor& descriptor);
  void raise(ControlBlock& block, std::int32_t code, ActivationRecord* const* arguments);

  // Called by the form runtime when it refuses an operation: marks the running
  // procedure's record of the innermost delivery.
  void mark_failure();

  const std::vector<FailureReport>& reports() const { return reports_; }
  std::size_t guard_refusals() const { return guard_refusals_; }
  void clear_reports();
  void set_observer(RuntimeObserver* observer) { observer_ = observer; }

  // The innermost delivery in progress, or null between deliveries.
  FrameHeader* current_frame() const;

 private:
  ProcedureRuntime();

  struct ActiveDelivery {
    FrameHeader* frame;
    const ProgramDescriptor* program;
    StaticAreaHeader* static_area;
  };
  static constexpr std::size_t kMaxNesting = 32;
  std::array<ActiveDelivery, kMaxNesting> active_{};
  std::size_t depth_ = 0;
  std::size_t overflow_ = 0;  // deliveries nested deeper than kMaxNesting
  std::vector<FailureReport> reports_;
  std::size_t guard_refusals_ = 0;
  RuntimeObserver* observer_ = nullptr;
};

}  // namespace zortana::runtime
