#pragma once
// The event script a host set with ZorrtUseEventScript: what the module's modal runs
// play instead of showing a window (kept for tests and scripted hosts).

#include <optional>

#include "dialog/headless/EventScript.h"

namespace zortana::runtime {

// A copy of the script in use, or nothing when the host set none. Any thread may set
// it while another opens a form.
std::optional<dialog::EventScript> host_event_script();

}  // namespace zortana::runtime
