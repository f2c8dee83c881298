#pragma once
// What a key does in the dialog: press a button, tick the box, move the focus or close.

#include <optional>

#include "dialog/DialogModel.h"
#include "dialog/tty/KeyPress.h"

namespace zortana::dialog::tty {

enum class Action { None, Press, Toggle, Focus, Close, Redraw };

struct KeyAction {
  Action action = Action::None;
  std::optional<Control> control;  // Press: the button; Focus: the new focus
};

// The keys of the dialog:
// - Enter or Space on a button presses it; Enter on the check box presses the default
//   button (the last button that had the focus), Space ticks or clears the box;
// - an access key, with or without Alt, presses its button (or ticks the box); when
//   several visible controls share it, the focus moves to the next of them instead;
// - Tab, Right and Down move forward among the visible tab stops; Shift+Tab, Left and
//   Up move back;
// - Escape and Ctrl+C close the dialog without an answer;
// - a click presses the button under the pointer (or ticks the box): `clicked` is the
//   visible tab stop at the clicked cell, if any.
KeyAction key_action(const DialogModel& model, std::optional<Control> focus,
                     std::optional<Control> default_button, const KeyPress& key,
                     std::optional<Control> clicked = std::nullopt);

}  // namespace zortana::dialog::tty
