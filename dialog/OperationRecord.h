#pragma once
// One control operation as the form runtime received it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "dialog/Control.h"
#include "dialog/Operation.h"

namespace zortana::dialog {

struct NoArgument {
  bool operator==(const NoArgument&) const = default;
};
// A text argument: the Windows-1252 bytes up to the last non-space character.
struct TextArgument {
  std::string bytes;
  bool operator==(const TextArgument&) const = default;
};

// Integers and boolean words keep the value passed (Visible true is 1, TimerEnabled -1).
using Argument = std::variant<NoArgument, TextArgument, std::int32_t>;

struct OperationRecord {
  Control control = Control::Form;
  Operation op = Operation::Caption;
  Argument arg = NoArgument{};
  std::optional<std::int16_t> result = std::nullopt;  // the state a CheckValue read returned
  bool refused = false;
};

}  // namespace zortana::dialog
