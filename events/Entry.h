#pragma once
// The one event entry of the form F-ZOR: the form runtime calls it once per event.

#include <cstdint>

#include "dialog/ObjectTable.h"

namespace zortana::events {

// A delivery: binds the record on the first one, routes the event to at most one
// procedure, runs it to its end and hands back to the procedure runtime.
std::int32_t entry(dialog::ObjectRef const* objects, const std::int32_t* control_id,
                   const std::int32_t* event_id, void* arg4, void* arg5);

}  // namespace zortana::events
