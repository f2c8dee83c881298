#pragma once
// The procedure runtime: starts and ends deliveries, refuses a re-entered procedure,
// binds the external record, and keeps the failure reports. It never shows a window.
// It serves the one modal run of the process (and the command-line tool's form), so it
// takes no lock.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/ProcedureAbi.h"

namespace zortana::runtime {

struct FailureReport {
  std::uint32_t statement;
  std::string_view procedure;
};

// The failure reports since they were last cleared, in order: the first kCapacity of
// them. The storage is fixed, so a long-lived host or a countdown of any length never
// grows it, and a delivery never allocates; observers are told of every report.
class ReportList {
 public:
  static constexpr std::size_t kCapacity = 4096;

  std::size_t size() const { return kept_; }
  bool empty() const { return kept_ == 0; }
  const FailureReport& operator[](std::size_t i) const { return reports_[i]; }
  const FailureReport* begin() const { return reports_.data(); }
  const FailureReport* end() const { return reports_.data() + kept_; }
  // Reports made beyond the first kCapacity.
  std::size_t not_kept() const { return not_kept_; }

  void add(const FailureReport& report) {
    if (kept_ < kCapacity) {
      reports_[kept_++] = report;
    } else {
      ++not_kept_;
    }
  }
  void clear() {
    kept_ = 0;
    not_kept_ = 0;
  }

 private:
  std::array<FailureReport, kCapacity> reports_{};
  std::size_t kept_ = 0;
  std::size_t not_kept_ = 0;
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

  const ReportList& reports() const { return reports_; }
  std::size_t guard_refusals() const { return guard_refusals_; }
  void clear_reports();
  void set_observer(RuntimeObserver* observer) { observer_ = observer; }

  // The innermost delivery in progress, or null between deliveries.
  FrameHeader* current_frame() const;

 private:
  ProcedureRuntime() = default;

  struct ActiveDelivery {
    FrameHeader* frame;
    const ProgramDescriptor* program;
    StaticAreaHeader* static_area;
  };
  static constexpr std::size_t kMaxNesting = 32;
  std::array<ActiveDelivery, kMaxNesting> active_{};
  std::size_t depth_ = 0;
  std::size_t overflow_ = 0;  // deliveries nested deeper than kMaxNesting
  ReportList reports_;
  std::size_t guard_refusals_ = 0;
  RuntimeObserver* observer_ = nullptr;

  // The record binding this runtime made, kept true while the module stays loaded: a
  // record that the host withdrew (and perhaps shared anew elsewhere) is bound anew at
  // the next delivery, so nothing is ever written through storage the host took back.
  // The registry is asked again only when its generation moved since the last answer.
  void refresh_binding(StaticAreaHeader& static_area);
  struct Binding {
    StaticAreaHeader* static_area = nullptr;
    std::array<char, 32> name{};
    std::size_t name_length = 0;
    std::size_t length = 0;
    std::byte* address = nullptr;
    std::uint64_t generation = 0;
  };
  Binding binding_;
};

}  // namespace zortana::runtime
