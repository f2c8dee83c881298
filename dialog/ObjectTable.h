#pragma once
// Object references as the form runtime hands them with every delivery.

#include <array>
#include <cstdint>

#include "dialog/Control.h"

namespace zortana::dialog {

class FormRuntime;

// One form or control object of an open form runtime.
struct FormObject {
  FormRuntime* runtime = nullptr;
  Control control = Control::Form;
};

using ObjectRef = FormObject*;
using ObjectTable = std::array<ObjectRef, kObjectTableSize>;

// The module's event entry: object table, control identifier, event identifier and
// two further arguments that the dialog keeps but never reads.
using EntryPoint = std::int32_t (*)(ObjectRef const* objects, const std::int32_t* control_id,
                                    const std::int32_t* event_id, void* arg4, void* arg5);

}  // namespace zortana::dialog
