/*
 * Finds controls by event id, through arithmetic, or by name, through the design table.
 */
#include "dialog/Control.h"

#include "dialog/FormDesign.h"

namespace zortana::dialog {

std::optional<Control> control_from_id(std::int32_t id) {
  // 0x7000006 gives 6, BT1; the bare base gives 0 and is refused.
  const std::int32_t n = id - kControlIdBase;
  if (n < 1 || n > std::int32_t(kControlCount)) return std::nullopt;
  return Control(n);
}

std::optional<Control> control_from_name(std::string_view name) {
  for (const auto& row : kFormDesign) {
    if (row.name == name) return row.control;
  }
  return std::nullopt;
}

std::string_view control_name(Control c) {
  return design(c).name;
}

}  // namespace zortana::dialog
