#pragma once
// What a terminal input does: the dialog's keys go to the one keyboard rule
// (dialog/DialogKeys.h); the terminal adds Ctrl+C, a new size and a mouse click.

#include <optional>

#include "dialog/DialogModel.h"
#include "dialog/tty/KeyPress.h"

namespace zortana::dialog::tty {

enum class Action { None, Press, Toggle, Focus, Close, Redraw };

struct KeyAction {
  Action action = Action::None;
  std::optional<Control> control;  // Press, Toggle: the control; Focus: the new focus
};

// - the dialog's keys (Enter, Space, Tab, Shift+Tab, arrows, Escape, letters with or
//   without Alt) as the keyboard rule says;
// - Ctrl+C closes the dialog without an answer, as Escape does;
// - a new terminal size redraws;
// - a click presses the button under the pointer or ticks the box: `clicked` is the
//   visible tab stop at the clicked cell, if any.
KeyAction key_action(const DialogModel& model, std::optional<Control> focus, const KeyPress& key,
                     std::optional<Control> clicked = std::nullopt);

}  // namespace zortana::dialog::tty
