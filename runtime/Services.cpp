/*
 * Forwards the module's service calls to two places: form operations go to the runtime that the
 * object points to, and procedure services go to the single ProcedureRuntime. Form calls pass
 * their status through marked(), so a failure is both returned to the caller and left on the
 * running procedure's record, where a later RtRaise can report it.
 */
#include "runtime/Services.h"

#include "dialog/FormRuntime.h"
#include "runtime/ProcedureRuntime.h"

namespace zortana::runtime {
namespace {

// A refused operation marks the running procedure's record; the procedure tests it.
std::int32_t marked(std::int32_t status) {
  // Failures are negative: kStatusRefused, 0x80020003, has its top bit set. Zero and positive
  // statuses leave the record unmarked.
  if (status < 0) ProcedureRuntime::instance().mark_failure();
  return status;
}

bool valid(dialog::ObjectRef object) {
  return object != nullptr && object->runtime != nullptr;
}

}  // namespace

std::int32_t InvokeById(dialog::ObjectRef object, const dialog::OperationDescriptor* descriptor,
                        std::int32_t kind, std::int32_t result_type, void* result,
                        std::int32_t /*reserved*/, std::int32_t argument_count,
                        std::int32_t argument_type, const void* argument) {
  // A missing object or descriptor is refused before anything is dereferenced, and it marks the
  // procedure just as a refusal by the form does.
  if (!valid(object) || descriptor == nullptr) return marked(kStatusRefused);
  return marked(object->runtime->invoke(object->control, *descriptor, kind, result_type, result,
                                        argument_count, argument_type, argument));
}

std::int32_t CheckGetValue(dialog::ObjectRef object, std::int16_t* state) {
  if (!valid(object)) return marked(kStatusRefused);
  return marked(object->runtime->check_get(object->control, state));
}

std::int32_t CheckSetValue(dialog::ObjectRef object, const std::int16_t* state) {
  if (!valid(object)) return marked(kStatusRefused);
  return marked(object->runtime->check_set(object->control, state));
}

// Every call needs a matching RtPlanHandBack, or the nesting depth stays raised. The constant area
// and the last argument are not used.
std::uint8_t RtPlanStart(ControlBlock& block, std::int32_t later, const ProgramDescriptor& program,
                         StaticAreaHeader& static_area, const void* /*constant_area*/,
                         FrameHeader& frame, std::int32_t /*zero*/) {
  return ProcedureRuntime::instance().start(block, later, program, static_area, frame);
}

void RtPlanRefuse(ControlBlock& block, std::int32_t code, std::uint32_t return_point) {
  ProcedureRuntime::instance().refuse(block, code, return_point);
}

// Returns return_code unchanged; token and result_pair have no effect on it.
std::int32_t RtPlanHandBack(ControlBlock& block, std::uint8_t token,
                            const std::int32_t* result_pair, std::int32_t return_code) {
  return ProcedureRuntime::instance().hand_back(block, token, result_pair, return_code);
}

std::int32_t RtBindExternal(ControlBlock& block, const RecordDescriptor& descriptor) {
  return ProcedureRuntime::instance().bind_external(block, descriptor);
}

// Acts only on kRaiseFailure with a record as first argument; other calls do nothing.
void RtRaise(ControlBlock& block, std::int32_t code, ActivationRecord* const* arguments) {
  ProcedureRuntime::instance().raise(block, code, arguments);
}

// This service and the three after it do no work and report success, so callers can test their
// status as usual.
std::int32_t RtJob(ControlBlock& /*block*/) {
  return kStatusOk;
}
std::int32_t RtObject(ControlBlock& /*block*/) {
  return kStatusOk;
}
std::int32_t RtAttach(std::int32_t /*zero*/, void* const* /*instance*/) {
  return kStatusOk;
}
std::int32_t RtCleanup() {
  return kStatusOk;
}

}  // namespace zortana::runtime
