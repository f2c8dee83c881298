// The keys of the dialog and the focus order: one table for every window system.

#include <gtest/gtest.h>

#include "dialog/DialogKeys.h"
#include "dialog/TabOrder.h"

namespace zortana::dialog {
namespace {

using enum Control;

// A model with the given tab stops shown and the opening's focus on `focused`.
DialogModel shown(std::initializer_list<Control> visible,
                  std::optional<Control> focused = std::nullopt) {
  DialogModel m;
  // Hides every tab stop first, so the result does not depend on what a new model shows. Focus is
  // set as given, even on a hidden control, which some cases below need.
  for (Control c : kTabOrder) m.state(c).visible = false;
  for (Control c : visible) m.state(c).visible = true;
  m.set_focus(focused);
  return m;
}

// Covers steps, wrapping and starting points that are not visible stops themselves.
TEST(TabOrder, FocusMovesAmongVisibleTabStops) {
  struct Case {
    DialogModel model;
    std::optional<Control> from;
    Direction direction;
    std::optional<Control> to;
  };
  // With all four shown the order is BT1, BT2, BT3, CHECK1, and both ends wrap. Hidden stops are
  // passed over, so BT1 leads to BT3 when BT2 is hidden. A start that is missing, hidden or no tab
  // stop counts as no start: forward gives the first visible stop, backward the last.
  const Case cases[] = {
      {shown({BT1, BT2, BT3, CHECK1}), BT1, Direction::Forward, BT2},
      {shown({BT1, BT2, BT3, CHECK1}), CHECK1, Direction::Forward, BT1},
      {shown({BT1, BT2, BT3, CHECK1}), BT1, Direction::Backward, CHECK1},
      {shown({BT1, BT3}), BT1, Direction::Forward, BT3},
      {shown({BT1, BT3}), BT3, Direction::Backward, BT1},
      {shown({BT2}), BT2, Direction::Forward, BT2},
      {shown({BT2, CHECK1}), std::nullopt, Direction::Forward, BT2},
      {shown({BT2, CHECK1}), std::nullopt, Direction::Backward, CHECK1},
      {shown({BT2, CHECK1}), BT1, Direction::Forward, BT2},  // BT1 hidden: first stop
      {shown({BT1, BT2}), TEXTO1, Direction::Forward, BT1},  // not a tab stop
      {shown({}), BT1, Direction::Forward, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(next_tab_stop(c.model, c.from, c.direction), c.to);
}

// The two answers are separate: focus may be on the box, but the default is a button or nothing.
TEST(TabOrder, InitialFocusAndDefaultButton) {
  struct Case {
    const char* what;
    DialogModel model;
    std::optional<Control> focus;
    std::optional<Control> default_button;
  };
  // Focus stays where the opening put it if that control is visible, otherwise it goes to the
  // first visible stop. The default is the focused button, or the first visible button when focus
  // is elsewhere: with focus on CHECK1 it is BT1. Having no visible button leaves no default.
  const Case cases[] = {
      {"the opening focused BT2", shown({BT1, BT2, BT3}, BT2), BT2, BT2},
      {"no focus given", shown({BT1, BT2}), BT1, BT1},
      {"focus on the box", shown({BT1, BT2, CHECK1}, CHECK1), CHECK1, BT1},
      {"focus on a hidden box (set 6)", shown({}, CHECK1), std::nullopt, std::nullopt},
      {"no buttons, a box", shown({CHECK1}, CHECK1), CHECK1, std::nullopt},
      {"focus on a hidden button", shown({BT1}, BT3), BT1, BT1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(initial_focus(c.model), c.focus) << c.what;
    EXPECT_EQ(default_button(c.model), c.default_button) << c.what;
  }
}

// Runs each key against a fixed model and focus. key_outcome only reports the effect, so the cases
// share the models without changing them.
TEST(DialogKeys, KeysBecomeEffects) {
  // Sí, No, Cancelar with BT2 as default and a box that shares the key N with BT2.
  DialogModel three = shown({BT1, BT2, BT3, CHECK1}, BT2);
  // 0xED is í in Windows-1252. The marked letter is S, so typing s presses BT1 while typing Í does
  // nothing.
  three.state(BT1).caption = "&S\xED";
  three.state(BT2).caption = "&No";
  three.state(BT3).caption = "Cance&lar";
  // Sharing N with BT2 changes what the key does: a letter that belongs to one control presses or
  // toggles it, a shared one only moves the focus. From BT1, n goes to BT2, then to CHECK1, then
  // back to BT2.
  three.state(CHECK1).caption = "&Nunca";
  // One button and a box with different letters, so v toggles the box at once, without a focus
  // step.
  DialogModel ok_only = shown({BT1, CHECK1}, BT1);
  ok_only.state(BT1).caption = "&Aceptar";
  ok_only.state(CHECK1).caption = "No &volver a preguntar";
  // With no button there is no default for Enter to press, but Space and the box's letter still
  // toggle it and Escape still closes.
  DialogModel box_only = shown({CHECK1}, CHECK1);
  box_only.state(CHECK1).caption = "&Recordar";
  const DialogModel none = shown({});
  // A typed character, with or without Alt. A space sent this way must act like DialogKey::Space.
  const auto ch = [](char32_t c, bool alt = false) {
    return KeyInput{DialogKey::Character, c, alt};
  };
  // A named key carries no character, so 0 fills that place.
  const auto key = [](DialogKey k) { return KeyInput{k, 0, false}; };
  struct Case {
    const char* what;
    const DialogModel* model;
    std::optional<Control> focus;
    KeyInput key;
    KeyOutcome outcome;
  };
  // Enter presses the focused button, or the default when focus is on the box or nowhere. Letters
  // match in either case and with or without Alt, but Alt+Enter has no effect. Rows ending in {}
  // expect a default KeyOutcome: no effect and no control. Escape closes without naming a control.
  const Case cases[] = {
      {"Enter on a button", &three, BT3, key(DialogKey::Enter), {KeyEffect::Press, BT3}},
      {"Enter on the box: default", &three, CHECK1, key(DialogKey::Enter), {KeyEffect::Press, BT2}},
      {"Enter, no focus: default",
       &three,
       std::nullopt,
       key(DialogKey::Enter),
       {KeyEffect::Press, BT2}},
      {"Space on a button", &three, BT3, key(DialogKey::Space), {KeyEffect::Press, BT3}},
      {"Space as a character", &three, BT1, ch(U' '), {KeyEffect::Press, BT1}},
      {"Space on the box", &three, CHECK1, key(DialogKey::Space), {KeyEffect::Toggle, CHECK1}},
      {"plain letter", &three, BT1, ch(U's'), {KeyEffect::Press, BT1}},
      {"Alt+letter", &three, BT1, ch(U'L', true), {KeyEffect::Press, BT3}},
      {"Í is no key here", &three, BT1, ch(U'\u00cd'), {}},
      {"shared key from elsewhere", &three, BT1, ch(U'n'), {KeyEffect::Focus, BT2}},
      {"shared key walks on", &three, BT2, ch(U'n'), {KeyEffect::Focus, CHECK1}},
      {"shared key wraps", &three, CHECK1, ch(U'N', true), {KeyEffect::Focus, BT2}},
      {"no such key", &three, BT1, ch(U'x'), {}},
      {"Tab", &three, BT3, key(DialogKey::Tab), {KeyEffect::Focus, CHECK1}},
      {"Shift+Tab wraps", &three, BT1, key(DialogKey::BackTab), {KeyEffect::Focus, CHECK1}},
      {"Right", &three, BT1, key(DialogKey::Right), {KeyEffect::Focus, BT2}},
      {"Up", &three, BT2, key(DialogKey::Up), {KeyEffect::Focus, BT1}},
      {"Escape", &three, BT1, key(DialogKey::Escape), {KeyEffect::Close, std::nullopt}},
      {"Alt+Enter means nothing", &three, BT1, {DialogKey::Enter, 0, true}, {}},
      {"the box's own key", &ok_only, BT1, ch(U'v'), {KeyEffect::Toggle, CHECK1}},
      {"Enter on the box of one button",
       &ok_only,
       CHECK1,
       key(DialogKey::Enter),
       {KeyEffect::Press, BT1}},
      {"no buttons: Enter does nothing", &box_only, CHECK1, key(DialogKey::Enter), {}},
      {"no buttons: Space ticks",
       &box_only,
       CHECK1,
       key(DialogKey::Space),
       {KeyEffect::Toggle, CHECK1}},
      {"no buttons: the box's key", &box_only, CHECK1, ch(U'r'), {KeyEffect::Toggle, CHECK1}},
      {"no buttons: Escape",
       &box_only,
       CHECK1,
       key(DialogKey::Escape),
       {KeyEffect::Close, std::nullopt}},
      {"nothing shown: Enter", &none, std::nullopt, key(DialogKey::Enter), {}},
      {"nothing shown: Space", &none, std::nullopt, key(DialogKey::Space), {}},
      {"nothing shown: Tab", &none, std::nullopt, key(DialogKey::Tab), {}},
      {"focus on a hidden control", &three, TEXTO1, key(DialogKey::Space), {}},
  };
  for (const auto& c : cases) {
    const KeyOutcome got = key_outcome(*c.model, c.focus, c.key);
    // Effect and control are compared apart, so a failure shows which of the two is wrong.
    EXPECT_EQ(got.effect, c.outcome.effect) << c.what;
    EXPECT_EQ(got.control, c.outcome.control) << c.what;
  }
}

}  // namespace
}  // namespace zortana::dialog
