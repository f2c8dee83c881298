/*
 * Searches the operation table linearly, by call descriptor or by name, and returns nothing when
 * no row matches.
 */
#include "dialog/Operation.h"

namespace zortana::dialog {

std::optional<Operation> find_operation(const OperationDescriptor& d, InvokeKind kind,
                                        ControlKind control_kind) {
  for (const auto& row : kOperations) {
    // Both check box rows have descriptor {0, 0}; only the call kind separates them.
    if (row.descriptor.identifier == d.identifier && row.descriptor.marker == d.marker &&
        row.kind == kind && applies(row.op, control_kind)) {
      return row.op;
    }
  }
  return std::nullopt;
}

std::optional<Operation> operation_from_name(std::string_view name) {
  for (const auto& row : kOperations) {
    if (row.name == name) return row.op;
  }
  return std::nullopt;
}

}  // namespace zortana::dialog
