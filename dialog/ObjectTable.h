#pragma once
// Object references as the form runtime hands them with every delivery.

#include <array>
#include <cstdint>

#include "dialog/Control.h"
#include "dialog/Operation.h"

namespace zortana::dialog {

// What carries out the operations addressed to a form object: the form runtime,
// or a stand-in in tests.
class OperationTarget {
 public:
  virtual std::int32_t invoke(Control c, const OperationDescriptor& d, std::int32_t kind,
                              std::int32_t result_type, void* result, std::int32_t argc,
                              std::int32_t arg_type, const void* arg) = 0;
  virtual std::int32_t check_get(Control c, std::int16_t* state) = 0;
  virtual std::int32_t check_set(Control c, const std::int16_t* state) = 0;

 protected:
  ~OperationTarget() = default;
};

// One form or control object of an open form.
struct FormObject {
  OperationTarget* runtime = nullptr;
  Control control = Control::Form;
};

using ObjectRef = FormObject*;
using ObjectTable = std::array<ObjectRef, kObjectTableSize>;

// The module's event entry: object table, control identifier, event identifier and
// two further arguments that the dialog keeps but never reads.
using EntryPoint = std::int32_t (*)(ObjectRef const* objects, const std::int32_t* control_id,
                                    const std::int32_t* event_id, void* arg4, void* arg5);

}  // namespace zortana::dialog
