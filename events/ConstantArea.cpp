/*
 * Holds the module's one constant area and the program descriptor given to the procedure runtime
 * at the start of a delivery. The descriptor carries a name lookup, which turns an activation
 * record or a return point back into a procedure name.
 */
#include "events/ConstantArea.h"

#include "events/DeliveryFrame.h"
#include "events/RoutingTable.h"
#include "record/RecordLayout.h"

namespace zortana::events {
namespace {

// The 10 is the number of characters in the name that follows it, so the two change together.
const ConstantArea kConstants{
    {'Z', 'O', 'R', '1'},
    0,
    runtime::kServices,
    {},
    {1,
     runtime::kRecordAddressPosition,
     kRecordNamePosition,
     std::uint32_t(record::kRecordLength),
     10,
     {'W', 'K', '_', 'Z', 'O', 'R', 'T', 'A', 'N', 'A'},
     0},
};

// Names procedures for the runtime's failure reports and guard refusals.
class FrameNames final : public runtime::ProcedureNames {
 public:
  std::string_view name_of(const runtime::FrameHeader& frame,
                           const runtime::ActivationRecord& record) const override {
    // The cast relies on header being the first member of DeliveryFrame. Records are then matched
    // by address, so the record at index 5 gives "VACIAR".
    const auto& f = reinterpret_cast<const DeliveryFrame&>(frame);
    for (std::size_t i = 0; i < f.records.size(); ++i) {
      if (&f.records[i] == &record) return kProcedureNames[i];
    }
    return {};
  }
  std::string_view name_at_return_point(std::uint32_t return_point) const override {
    // 240 is in no route, so it is tested apart; 74, for instance, is found in the table as
    // OnBt2Click.
    if (return_point == kResetStatement) return procedure_name(Procedure::VACIAR);
    for (const auto& r : kRoutes) {
      if (r.statement == return_point) return procedure_name(r.procedure);
    }
    return {};
  }
};

const FrameNames kNames;

const runtime::ProgramDescriptor kProgram{"F-ZOR", sizeof(DeliveryFrame),
                                          &runtime::FrameHeader::current, &kNames};

}  // namespace

const ConstantArea& constant_area() {
  return kConstants;
}
const runtime::ProgramDescriptor& program_descriptor() {
  return kProgram;
}

}  // namespace zortana::events
