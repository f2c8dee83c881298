/*
 * Walks the fixed tab ring against the model's current visibility to find where the focus goes and
 * which button is the default. Nothing is cached, so each answer follows the model as it stands at
 * the call.
 */
#include "dialog/TabOrder.h"

#include <algorithm>

namespace zortana::dialog {

bool is_visible_tab_stop(const DialogModel& model, Control c) {
  return design(c).tab_stop && model.state(c).visible;
}

std::optional<Control> first_tab_stop(const DialogModel& model) {
  return next_tab_stop(model, std::nullopt, Direction::Forward);
}

std::optional<Control> next_tab_stop(const DialogModel& model, std::optional<Control> from,
                                     Direction direction) {
  const int n = static_cast<int>(kTabOrder.size());
  // Backward adds n - 1 rather than subtracting 1, which keeps the index from going negative: with
  // n = 4, going back from 0 gives (0 + 3) % 4 = 3.
  const int step = direction == Direction::Forward ? 1 : n - 1;
  const auto* at = from ? std::ranges::find(kTabOrder, *from) : kTabOrder.end();
  // Without a place in the ring, start just before the first (or after the last) stop.
  int i = at != kTabOrder.end() ? static_cast<int>(at - kTabOrder.begin())
                                : (direction == Direction::Forward ? n - 1 : 0);
  // The n-th step lands on the starting place again, so a lone visible stop returns itself, and
  // the loop ends even when all are hidden.
  for (int k = 0; k < n; ++k) {
    i = (i + step) % n;
    const Control c = kTabOrder[static_cast<std::size_t>(i)];
    if (is_visible_tab_stop(model, c)) return c;
  }
  return std::nullopt;
}

std::optional<Control> initial_focus(const DialogModel& model) {
  const std::optional<Control> focus = model.focus();
  if (focus && is_visible_tab_stop(model, *focus)) return focus;
  return first_tab_stop(model);
}

std::optional<Control> default_button(const DialogModel& model) {
  const std::optional<Control> focus = model.focus();
  if (focus && design(*focus).kind == ControlKind::PushButton && model.state(*focus).visible) {
    return focus;
  }
  // The ring also holds the check box, so the kind is tested here too.
  for (Control c : kTabOrder) {
    if (design(c).kind == ControlKind::PushButton && model.state(c).visible) return c;
  }
  return std::nullopt;
}

}  // namespace zortana::dialog
