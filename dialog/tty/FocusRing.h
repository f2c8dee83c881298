#pragma once
// The keyboard focus among the visible tab stops (BT1, BT2, BT3, CHECK1, in that order).

#include <optional>

#include "dialog/DialogModel.h"

namespace zortana::dialog::tty {

enum class Direction { Forward, Backward };

// The first visible tab stop, or nothing when every one is hidden.
std::optional<Control> first_tab_stop(const DialogModel& model);

// The visible tab stop after (or before) `from`, wrapping round; from a control that is
// not a visible tab stop, the first (or last) one.
std::optional<Control> next_tab_stop(const DialogModel& model, std::optional<Control> from,
                                     Direction direction);

// Whether the control takes the focus now.
bool is_visible_tab_stop(const DialogModel& model, Control c);

}  // namespace zortana::dialog::tty
