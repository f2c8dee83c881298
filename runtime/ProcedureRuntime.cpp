/*
 * Keeps a stack of the deliveries in progress: start pushes an entry, hand_back pops it, and the
 * calls in between work on the top one. bind_external looks the record up in the registry, writes
 * its address into the module's static area and remembers the binding, which start renews for
 * later deliveries. mark_failure marks the running procedure's record; raise makes a report for
 * the record it is given and clears that mark.
 */
#include "runtime/ProcedureRuntime.h"

#include <algorithm>

#include "runtime/RecordRegistry.h"

namespace zortana::runtime {

ProcedureRuntime& ProcedureRuntime::instance() {
  static ProcedureRuntime runtime;
  return runtime;
}

std::uint8_t ProcedureRuntime::start(ControlBlock& block, std::int32_t later,
                                     const ProgramDescriptor& program,
                                     StaticAreaHeader& static_area, FrameHeader& frame) {
  ++block.deliveries;
  ++block.depth;
  refresh_binding(static_area);
  // Beyond kMaxNesting only a counter grows: with 33 nested deliveries depth_ stays 32 and
  // overflow_ is 1. current_frame then gives null, because active_ has no entry for the innermost
  // delivery.
  if (depth_ < kMaxNesting) {
    active_[depth_++] = ActiveDelivery{&frame, &program, &static_area};
  } else {
    ++overflow_;
  }
  return later == 0 ? std::uint8_t{1} : std::uint8_t{2};
}

// The re-entered procedure's body does not run; the module then ends the delivery
// and hands back.
void ProcedureRuntime::refuse(ControlBlock& /*block*/, std::int32_t /*code*/,
                              std::uint32_t return_point) {
  ++guard_refusals_;
  // The refusal is already counted; without an entry for this delivery the observer is not told.
  if (current_frame() == nullptr) return;
  const ActiveDelivery& d = active_[depth_ - 1];
  if (observer_ != nullptr && d.program->names != nullptr) {
    observer_->on_guard(d.program->names->name_at_return_point(return_point));
  }
}

std::int32_t ProcedureRuntime::hand_back(ControlBlock& block, std::uint8_t /*token*/,
                                         const std::int32_t* /*result_pair*/,
                                         std::int32_t return_code) {
  if (block.depth > 0) --block.depth;
  // The innermost delivery ends first, so overflow_ runs down before depth_; lowering depth_ too
  // early would drop an entry still in use.
  if (overflow_ > 0) {
    --overflow_;
  } else if (depth_ > 0) {
    --depth_;
  }
  return return_code;
}

std::int32_t ProcedureRuntime::bind_external(ControlBlock& /*block*/,
                                             const RecordDescriptor& descriptor) {
  if (depth_ == 0 || descriptor.count != 1 ||
      descriptor.address_position != kRecordAddressPosition) {
    return kStatusRefused;
  }
  const RecordBinding binding =
      RecordRegistry::instance().acquire(descriptor.name_view(), descriptor.length);
  if (binding.status != RecordStatus::Ok) {
    if (observer_ != nullptr) observer_->on_bind_failed(descriptor.name_view(), descriptor.length);
    return kStatusRefused;
  }
  StaticAreaHeader* static_area = active_[depth_ - 1].static_area;
  static_area->record_address = binding.address;
  const std::string_view name = descriptor.name_view();
  // Reset first, so a name too long to keep leaves static_area null and refresh_binding passes
  // over it.
  binding_ = Binding{};
  if (name.size() <= binding_.name.size()) {
    binding_.static_area = static_area;
    std::copy(name.begin(), name.end(), binding_.name.begin());
    binding_.name_length = name.size();
    binding_.length = descriptor.length;
    binding_.address = binding.address;
    binding_.generation = binding.generation;
  }
  return kStatusOk;
}

void ProcedureRuntime::refresh_binding(StaticAreaHeader& static_area) {
  // A module loaded afresh binds on its own first delivery.
  if (binding_.static_area != &static_area || static_area.initialised_mark == 0) return;
  RecordRegistry& registry = RecordRegistry::instance();
  // Nothing shared or withdrawn since the last lookup: it still holds, and the lock
  // is left to the host.
  if (registry.generation() != binding_.generation) {
    const std::string_view name{binding_.name.data(), binding_.name_length};
    const RecordBinding now = registry.acquire(name, binding_.length);
    // A failed lookup gives a null address, which replaces the old one here and in the static
    // area. Its generation is kept too, so null stays until the registry changes again.
    binding_.address = now.address;
    binding_.generation = now.generation;
  }
  static_area.record_address = binding_.address;
}

void ProcedureRuntime::raise(ControlBlock& /*block*/, std::int32_t code,
                             ActivationRecord* const* arguments) {
  if (code != kRaiseFailure || arguments == nullptr || arguments[0] == nullptr) return;
  ActivationRecord& record = *arguments[0];
  std::string_view procedure;
  if (depth_ > 0 && overflow_ == 0) {
    const ActiveDelivery& d = active_[depth_ - 1];
    if (d.program->names != nullptr) procedure = d.program->names->name_of(*d.frame, record);
  }
  // The report holds a view of the name, not a copy, so the text must outlive the stored reports.
  const FailureReport report{record.position.number, procedure};
  reports_.add(report);
  record.failure_mark = 0;  // the report is made: later statements start unmarked
  if (observer_ != nullptr) observer_->on_report(report);
}

void ProcedureRuntime::mark_failure() {
  if (FrameHeader* frame = current_frame()) {
    // current_link is a pointer to member: the program's descriptor decides which field of the
    // frame leads to the running procedure's record.
    ActivationRecord* current = frame->*(active_[depth_ - 1].program->current_link);
    if (current != nullptr) current->failure_mark = 1;
  }
}

void ProcedureRuntime::clear_reports() {
  reports_.clear();
  guard_refusals_ = 0;
}

FrameHeader* ProcedureRuntime::current_frame() const {
  if (depth_ == 0 || overflow_ > 0) return nullptr;
  return active_[depth_ - 1].frame;
}

}  // namespace zortana::runtime
