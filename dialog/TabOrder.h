#pragma once
// The keyboard focus among the visible tab stops, in the order BT1, BT2, BT3, CHECK1.

#include <optional>

#include "dialog/DialogModel.h"

namespace zortana::dialog {

enum class Direction { Forward, Backward };

// Whether the control takes the focus now (a tab stop, visible).
bool is_visible_tab_stop(const DialogModel& model, Control c);

// The first visible tab stop, or nothing when every one is hidden.
std::optional<Control> first_tab_stop(const DialogModel& model);

// The visible tab stop after (or before) `from`, wrapping round; from a control that is
// not a tab stop, or from none, the first (or last) one.
std::optional<Control> next_tab_stop(const DialogModel& model, std::optional<Control> from,
                                     Direction direction);

// Where the focus is when the window shows: the control the opening focused when it is
// a visible tab stop, else the first visible tab stop.
std::optional<Control> initial_focus(const DialogModel& model);

// The button Enter presses when the focus is not on a button: the button the opening
// focused, else the first visible button; nothing when no button is shown.
std::optional<Control> default_button(const DialogModel& model);

}  // namespace zortana::dialog
