#include "dialog/tty/KeyAction.h"

#include <vector>

#include "dialog/tty/AccessKey.h"
#include "dialog/tty/FocusRing.h"
#include "dialog/tty/VisibleText.h"

namespace zortana::dialog::tty {
namespace {

bool is_button(Control c) {
  return design(c).kind == ControlKind::PushButton;
}

KeyAction activate(Control c) {
  return is_button(c) ? KeyAction{Action::Press, c} : KeyAction{Action::Toggle, c};
}

KeyAction press_default(const DialogModel& model, std::optional<Control> default_button) {
  if (default_button && model.state(*default_button).visible) {
    return {Action::Press, default_button};
  }
  return {};
}

// The visible tab stops whose caption marks the typed character as access key.
std::vector<Control> access_key_owners(const DialogModel& model, char32_t typed) {
  std::vector<Control> owners;
  for (Control c : kTabOrder) {
    if (!is_visible_tab_stop(model, c)) continue;
    const auto& caption = model.state(c).caption;
    const auto marked = parse_access_key(visible_text(caption, [](char32_t) { return true; }));
    if (matches_access_key(marked, typed)) owners.push_back(c);
  }
  return owners;
}

KeyAction access_key(const DialogModel& model, std::optional<Control> focus, char32_t typed) {
  const auto owners = access_key_owners(model, typed);
  if (owners.empty()) return {};
  if (owners.size() == 1) return activate(owners.front());
  // Shared key: the focus walks through its owners, as in a window.
  for (std::size_t i = 0; i < owners.size(); ++i) {
    if (focus == owners[i]) return {Action::Focus, owners[(i + 1) % owners.size()]};
  }
  return {Action::Focus, owners.front()};
}

}  // namespace

KeyAction key_action(const DialogModel& model, std::optional<Control> focus,
                     std::optional<Control> default_button, const KeyPress& key,
                     std::optional<Control> clicked) {
  const bool focused = focus && is_visible_tab_stop(model, *focus);
  switch (key.key) {
    case Key::Escape:
    case Key::Interrupt:
      return {Action::Close, std::nullopt};
    case Key::Resize:
      return {Action::Redraw, std::nullopt};
    case Key::Click:
      if (clicked && is_visible_tab_stop(model, *clicked)) return activate(*clicked);
      return {};
    case Key::Tab:
    case Key::Right:
    case Key::Down:
      return {Action::Focus, next_tab_stop(model, focus, Direction::Forward)};
    case Key::BackTab:
    case Key::Left:
    case Key::Up:
      return {Action::Focus, next_tab_stop(model, focus, Direction::Backward)};
    case Key::Enter:
      if (focused && is_button(*focus)) return {Action::Press, focus};
      return press_default(model, default_button);
    case Key::Character:
      if (key.character == U' ' && !key.alt) return focused ? activate(*focus) : KeyAction{};
      return access_key(model, focus, key.character);
  }
  return {};
}

}  // namespace zortana::dialog::tty
