#pragma once
// A scripted sequence of events for the headless window system:
//   click:N        a Click on BT<N> (delivered only while that button is visible)
//   tick, tick*K   timer ticks, K from 1 to kMaxTickRepeat (delivered only while TIMER runs)
//   deliver:C:E    a raw delivery of control C and event E (decimal or 0x-hex, or a
//                  control's design name), whatever the timer state
//   open           open the form once more
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zortana::dialog {

struct ScriptEvent {
  enum class Kind { Click, Tick, Deliver, Open } kind;
  std::int32_t a = 0;  // button number, tick count or control identifier
  std::int32_t b = 0;  // event identifier
};

struct EventScript {
  std::vector<ScriptEvent> events;
};

// The most ticks one tick*K stands for.
inline constexpr std::int32_t kMaxTickRepeat = 1000000;

// The longest script accepted, in bytes: 1 MiB.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// Parses a comma-separated list of at most kMaxScriptBytes; on failure the error names
// the bad token or the length.
std::optional<EventScript> parse_event_script(std::string_view list, std::string* error);

}  // namespace zortana::dialog
