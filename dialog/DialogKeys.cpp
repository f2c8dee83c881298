/*
 * Turns a key and the current focus into an effect for the caller to carry out; the model is only
 * read. key_outcome first drops a focus that is not on a visible tab stop, then picks the effect
 * by key. An empty outcome means the key does nothing.
 */
#include "dialog/DialogKeys.h"

#include <array>

#include "dialog/AccessKey.h"
#include "dialog/TabOrder.h"

namespace zortana::dialog {
namespace {

bool is_button(Control c) {
  return design(c).kind == ControlKind::PushButton;
}

KeyOutcome activate(Control c) {
  return {is_button(c) ? KeyEffect::Press : KeyEffect::Toggle, c};
}

KeyOutcome enter(const DialogModel& model, std::optional<Control> focus) {
  if (focus && is_button(*focus) && is_visible_tab_stop(model, *focus)) return activate(*focus);
  if (const auto button = default_button(model)) return activate(*button);
  return {};
}

// The visible tab stops whose access key is the typed character; when several share
// it, the focus walks through them in tab order, as in a window.
KeyOutcome access(const DialogModel& model, std::optional<Control> focus, char32_t typed) {
  const char32_t wanted = fold_access_key(typed);
  // Sized for the whole tab order, so count cannot run past the end.
  std::array<Control, kTabOrder.size()> owners{};
  std::size_t count = 0;
  for (Control c : kTabOrder) {
    if (is_visible_tab_stop(model, c) && access_key(model.state(c).caption) == wanted) {
      owners[count++] = c;
    }
  }
  if (count == 0) return {};
  if (count == 1) return activate(owners[0]);
  // Wraps round: with three owners and the focus on the last, (2 + 1) % 3 leads back to the first.
  for (std::size_t i = 0; i < count; ++i) {
    if (focus == owners[i]) return {KeyEffect::Focus, owners[(i + 1) % count]};
  }
  return {KeyEffect::Focus, owners[0]};
}

KeyOutcome move(const DialogModel& model, std::optional<Control> focus, Direction d) {
  const auto to = next_tab_stop(model, focus, d);
  if (!to) return {};
  return {KeyEffect::Focus, to};
}

}  // namespace

KeyOutcome key_outcome(const DialogModel& model, std::optional<Control> focus,
                       const KeyInput& key) {
  // The Space cases activate the focus without checking visibility, so a hidden control must be
  // dropped here.
  if (focus && !is_visible_tab_stop(model, *focus)) focus.reset();
  if (key.alt && key.key != DialogKey::Character) return {};
  switch (key.key) {
    case DialogKey::Escape:
      return {KeyEffect::Close, std::nullopt};
    case DialogKey::Tab:
    case DialogKey::Right:
    case DialogKey::Down:
      return move(model, focus, Direction::Forward);
    case DialogKey::BackTab:
    case DialogKey::Left:
    case DialogKey::Up:
      return move(model, focus, Direction::Backward);
    case DialogKey::Enter:
      return enter(model, focus);
    case DialogKey::Space:
      return focus ? activate(*focus) : KeyOutcome{};
    case DialogKey::Character:
      // A space arriving as a character acts like the Space key. With Alt it goes to access, which
      // finds no owner because parse_access_key never marks a space.
      if (key.character == U' ' && !key.alt) return focus ? activate(*focus) : KeyOutcome{};
      return access(model, focus, key.character);
  }
  return {};
}

}  // namespace zortana::dialog
