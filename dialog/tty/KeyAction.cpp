/*
 * Turns one terminal input into an action for the dialog. An interrupt, a resize and a click are
 * answered directly; the other keys are translated into the dialog's own key type, judged by
 * key_outcome against the model and the focus, and the effect is mapped to an action. The model is
 * only read, and the result is returned for the caller to act on.
 */
#include "dialog/tty/KeyAction.h"

#include "dialog/DialogKeys.h"
#include "dialog/TabOrder.h"

namespace zortana::dialog::tty {
namespace {

// The dialog's key for a terminal key, or nothing for the terminal's own inputs.
std::optional<KeyInput> dialog_key(const KeyPress& key) {
  switch (key.key) {
    case Key::Character:
      // Only a plain space becomes the Space key; with Alt it goes on as a character, its alt flag
      // kept.
      if (key.character == U' ' && !key.alt) return KeyInput{DialogKey::Space, 0, false};
      return KeyInput{DialogKey::Character, key.character, key.alt};
    case Key::Enter:
      return KeyInput{DialogKey::Enter, 0, false};
    case Key::Tab:
      return KeyInput{DialogKey::Tab, 0, false};
    case Key::BackTab:
      return KeyInput{DialogKey::BackTab, 0, false};
    case Key::Left:
      return KeyInput{DialogKey::Left, 0, false};
    case Key::Right:
      return KeyInput{DialogKey::Right, 0, false};
    case Key::Up:
      return KeyInput{DialogKey::Up, 0, false};
    case Key::Down:
      return KeyInput{DialogKey::Down, 0, false};
    case Key::Escape:
      return KeyInput{DialogKey::Escape, 0, false};
    // key_action answers these three before it calls dialog_key; they are listed so that the
    // switch names each Key.
    case Key::Interrupt:
    case Key::Resize:
    case Key::Click:
      break;
  }
  return std::nullopt;
}

Action action_of(KeyEffect effect) {
  switch (effect) {
    case KeyEffect::Press:
      return Action::Press;
    case KeyEffect::Toggle:
      return Action::Toggle;
    case KeyEffect::Focus:
      return Action::Focus;
    case KeyEffect::Close:
      return Action::Close;
    case KeyEffect::None:
      break;
  }
  return Action::None;
}

}  // namespace

KeyAction key_action(const DialogModel& model, std::optional<Control> focus, const KeyPress& key,
                     std::optional<Control> clicked) {
  switch (key.key) {
    case Key::Interrupt:
      return {Action::Close, std::nullopt};
    case Key::Resize:
      return {Action::Redraw, std::nullopt};
    case Key::Click:
      // A click on no control, or on one that is hidden, gives the default KeyAction, which is
      // None.
      if (!clicked || !is_visible_tab_stop(model, *clicked)) return {};
      return {design(*clicked).kind == ControlKind::PushButton ? Action::Press : Action::Toggle,
              clicked};
    default:
      break;
  }
  const auto input = dialog_key(key);
  if (!input) return {};
  const KeyOutcome outcome = key_outcome(model, focus, *input);
  return {action_of(outcome.effect), outcome.control};
}

}  // namespace zortana::dialog::tty
