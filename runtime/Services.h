#pragma once
// The runtime services the module imports. The procedures reach them only through
// the import table of the module's constant area.

#include <cstdint>

#include "dialog/Operation.h"
#include "runtime/ProcedureAbi.h"

namespace zortana::runtime {

// Form runtime.
std::int32_t InvokeById(dialog::ObjectRef object, const dialog::OperationDescriptor* descriptor,
                        std::int32_t kind, std::int32_t result_type, void* result,
                        std::int32_t reserved, std::int32_t argument_count,
                        std::int32_t argument_type, const void* argument);
std::int32_t CheckGetValue(dialog::ObjectRef object, std::int16_t* state);
std::int32_t CheckSetValue(dialog::ObjectRef object, const std::int16_t* state);

// Procedure runtime. RtPlan has three uses: start, refusal of a re-entered procedure,
// and hand-back.
std::uint8_t RtPlanStart(ControlBlock& block, std::int32_t later, const ProgramDescriptor& program,
                         StaticAreaHeader& static_area, const void* constant_area,
                         FrameHeader& frame, std::int32_t zero);
void RtPlanRefuse(ControlBlock& block, std::int32_t code, std::uint32_t return_point);
std::int32_t RtPlanHandBack(ControlBlock& block, std::uint8_t token,
                            const std::int32_t* result_pair, std::int32_t return_code);
std::int32_t RtBindExternal(ControlBlock& block, const RecordDescriptor& descriptor);
void RtRaise(ControlBlock& block, std::int32_t code, ActivationRecord* const* arguments);
std::int32_t RtJob(ControlBlock& block);
std::int32_t RtObject(ControlBlock& block);
std::int32_t RtAttach(std::int32_t zero, void* const* instance);
std::int32_t RtCleanup();

struct PlanServices {
  decltype(&RtPlanStart) start;
  decltype(&RtPlanRefuse) refuse;
  decltype(&RtPlanHandBack) hand_back;
};

// The import table, in the order the constant area lists it.
struct ServiceTable {
  decltype(&CheckSetValue) check_set_value;
  decltype(&InvokeById) invoke_by_id;
  decltype(&CheckGetValue) check_get_value;
  PlanServices rt_plan;
  decltype(&RtJob) rt_job;
  decltype(&RtBindExternal) rt_bind_external;
  decltype(&RtRaise) rt_raise;
  decltype(&RtObject) rt_object;
};

inline constexpr ServiceTable kServices{
    &CheckSetValue, &InvokeById,     &CheckGetValue, {&RtPlanStart, &RtPlanRefuse, &RtPlanHandBack},
    &RtJob,         &RtBindExternal, &RtRaise,       &RtObject};

}  // namespace zortana::runtime
