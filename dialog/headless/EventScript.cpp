#include "dialog/headless/EventScript.h"

#include <charconv>

#include "dialog/Control.h"
#include "record/IntegerText.h"

namespace zortana::dialog {
namespace {

// A 32-bit identifier: signed or unsigned spelling both accepted.
std::optional<std::int32_t> parse_identifier(std::string_view s) {
  const auto v = record::parse_integer(s);
  if (!v || *v < INT32_MIN || *v > std::int64_t(UINT32_MAX)) return std::nullopt;
  // Going through the unsigned type makes both spellings of one bit pattern equal: 4294967295 and
  // -1 both give -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v));
}

std::optional<ScriptEvent> parse_token(std::string_view t) {
  if (t == "open") return ScriptEvent{ScriptEvent::Kind::Open};
  if (t == "tick") return ScriptEvent{ScriptEvent::Kind::Tick, 1};
  if (t.starts_with("tick*")) {
    const auto k = record::parse_integer(t.substr(5));
    if (!k || *k < 1 || *k > kMaxTickRepeat) return std::nullopt;
    return ScriptEvent{ScriptEvent::Kind::Tick, std::int32_t(*k)};
  }
  if (t.starts_with("click:")) {
    const auto n = record::parse_integer(t.substr(6));
    if (!n || *n < 1 || *n > 3) return std::nullopt;
    return ScriptEvent{ScriptEvent::Kind::Click, std::int32_t(*n)};
  }
  if (t.starts_with("deliver:")) {
    const auto rest = t.substr(8);
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto cname = rest.substr(0, colon);
    std::optional<std::int32_t> control;
    if (const auto named = control_from_name(cname)) {
      control = control_id(*named);
    } else {
      control = parse_identifier(cname);
    }
    const auto event = parse_identifier(rest.substr(colon + 1));
    if (!control || !event) return std::nullopt;
    return ScriptEvent{ScriptEvent::Kind::Deliver, *control, *event};
  }
  return std::nullopt;
}

}  // namespace

std::optional<EventScript> parse_event_script(std::string_view list, std::string* error) {
  if (list.size() > kMaxScriptBytes) {
    if (error != nullptr) {
      *error = "the script has " + std::to_string(list.size()) + " bytes; at most " +
               std::to_string(kMaxScriptBytes) + " (1 MiB) are accepted";
    }
    return std::nullopt;
  }
  EventScript script;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const auto token = list.substr(0, comma);
    const auto event = parse_token(token);
    if (!event) {
      if (error != nullptr) {
        const std::string range = "K from 1 to " + std::to_string(kMaxTickRepeat);
        *error = "bad event '" + std::string(token) + "' " +
                 (token.starts_with("tick*") ? "(tick*K takes " + range + ")"
                                             : "(accepted: click:1..3, tick, tick*K with " + range +
                                                   ", deliver:CONTROL:EVENT, open)");
      }
      return std::nullopt;
    }
    script.events.push_back(*event);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return script;
}

}  // namespace zortana::dialog
