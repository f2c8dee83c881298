#pragma once
// What a key does in the dialog, the same in every window system (a message box: no
// text entry, so plain letters are access keys):
// - Tab, Right and Down move the focus forward among the visible tab stops; Shift+Tab,
//   Left and Up move it back;
// - Enter presses the focused button, or the default button when the focus is elsewhere
//   (on the check box): see default_button() in TabOrder.h;
// - Space presses the focused button or ticks and clears the focused check box;
// - Escape closes the dialog without an answer;
// - a letter, plain or with Alt, presses the button whose access key it is, or ticks
//   the check box whose key it is (and moves the focus there); when several visible
//   controls share the key, the focus moves to the next of them and nothing is pressed.
// With no button shown, Enter does nothing: only the check box, Escape and the
// countdown remain.

#include <optional>

#include "dialog/DialogModel.h"

namespace zortana::dialog {

enum class DialogKey { Character, Enter, Space, Tab, BackTab, Left, Right, Up, Down, Escape };

struct KeyInput {
  DialogKey key = DialogKey::Character;
  char32_t character = 0;  // DialogKey::Character: the character the key gives
  bool alt = false;        // Alt held (Character only; Alt with any other key does nothing)
};

enum class KeyEffect {
  None,    // the key means nothing here
  Press,   // press the button (deliver its Click), the focus moves to it
  Toggle,  // tick or clear the check box, the focus moves to it
  Focus,   // move the focus only
  Close,   // close without an answer
};

struct KeyOutcome {
  KeyEffect effect = KeyEffect::None;
  std::optional<Control> control;  // Press, Toggle, Focus: the control
  bool operator==(const KeyOutcome&) const = default;
};

// The effect of a key with the focus where it is (nothing: no control has it).
KeyOutcome key_outcome(const DialogModel& model, std::optional<Control> focus, const KeyInput& key);

}  // namespace zortana::dialog
