// The terminal dialog's parts that need no terminal: texts, frames, icon markers, the
// placement in cells and how its keys reach the dialog's keyboard rule.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dialog/DialogModel.h"
#include "dialog/WindowPlacement.h"
#include "dialog/tty/BoxFrame.h"
#include "dialog/tty/CellLayout.h"
#include "dialog/tty/CompactLayout.h"
#include "dialog/tty/IconMarker.h"
#include "dialog/tty/KeyAction.h"
#include "dialog/tty/VisibleText.h"
#include "dialog/tty/WrappedText.h"

namespace zortana::dialog::tty {
namespace {

// Showability check for a terminal that can draw any character, so the rows using it test decoding
// and control symbols alone, with no fallback to '?'.
bool everything(char32_t) {
  return true;
}
// Showability check for a terminal limited to ASCII: 0x7F passes, 0x80 and above do not.
bool ascii_only(char32_t c) {
  return c < 0x80;
}

// Bytes are decoded from Windows-1252 first, then controls become their visible symbols, and only
// then is each result put to the showable check. The last row depends on that order: ESC turns
// into U+241B, which is not ASCII, so it ends as '?' just as the accented letter does.
TEST(TtyParts, VisibleTextDecodesAndReplacesControls) {
  struct Case {
    std::string cp1252;
    bool (*showable)(char32_t);
    std::u32string shown;
  };
  // The row with a NUL passes its length, 3, because a plain literal would end at "A". In the row
  // starting with 0x7F, DEL has a symbol of its own, while the five bytes after it have no
  // Windows-1252 character and each give U+FFFD.
  const Case cases[] = {
      {"Hola", everything, U"Hola"},
      {"S\xED \x80 \x93x\x94", everything, U"Sí € “x”"},
      {std::string("A\0B", 3), everything, U"A␀B"},
      {"\x1b[2J\x07\t\r\n", everything, U"␛[2J␇␉␍␊"},
      {"\x7f\x81\x8d\x8f\x90\x9d", everything, U"␡�����"},
      {"S\xED \x1b", ascii_only, U"S? ?"},
  };
  for (const auto& c : cases) EXPECT_EQ(visible_text(c.cp1252, c.showable), c.shown) << c.cp1252;
}

// A bordered control gets its frame one cell out only where those cells are free.
TEST(TtyParts, FrameOnlyWhereTheLayoutHasRoom) {
  const CellBox client{0, 0, 40, 10, 0};
  const CellBox inner{4, 20, 6, 1, 5};  // drawn on row 5, columns 20 to 25
  struct Case {
    const char* what;
    CellBox inner;
    std::vector<CellBox> others;
    bool framed;
  };
  const Case cases[] = {
      {"room all round", inner, {}, true},
      {"a neighbour apart on the same line", inner, {{5, 2, 17, 1, 5}}, true},
      {"a neighbour touching the left line", inner, {{5, 2, 18, 1, 5}}, false},
      {"a button on the row above", inner, {{4, 10, 12, 1, 4}}, false},
      {"a control drawn on the row below", inner, {{6, 24, 10, 1, 6}}, false},
      {"a box reaching into the frame", inner, {{0, 0, 40, 5, 1}}, false},
      {"on the first row", {0, 20, 6, 1, 0}, {}, false},
      {"on the last row", {9, 20, 6, 1, 9}, {}, false},
      {"at the left edge", {4, 0, 6, 1, 5}, {}, false},
      {"at the right edge", {4, 34, 6, 1, 5}, {}, false},
  };
  for (const auto& c : cases) {
    const auto frame = frame_around(c.inner, c.others, client);
    EXPECT_EQ(frame.has_value(), c.framed) << c.what;
    // EXPECT_EQ does not stop the test, so a missing frame must be skipped here before it is
    // dereferenced.
    if (frame) {
      EXPECT_EQ(frame->row, c.inner.line - 1) << c.what;
      EXPECT_EQ(frame->col, c.inner.col - 1) << c.what;
      EXPECT_EQ(frame->width, c.inner.width + 2) << c.what;
      EXPECT_EQ(frame->height, 3) << c.what;
    }
  }
  // The designed form leaves the countdown room on the rows around its line.
  const auto countdown = countdown_frame();
  // ASSERT rather than EXPECT, because the next check dereferences the frame.
  ASSERT_TRUE(countdown.has_value());
  EXPECT_EQ(countdown->row, cell_box(Control::TEXTO5).line - 1);
}

TEST(TtyParts, IconMarkerByFileName) {
  struct Case {
    const char* path;
    const char* symbol;
    const char* word;
  };
  // Only the file name decides the marker: the rows vary the leading directories, and the padlock
  // row also uses forward slashes and an upper-case extension. An unknown name or an empty path
  // gives an empty symbol and word, not an error.
  const Case cases[] = {
      {"..\\Img\\Zor\\Stop.bmp", "(X)", "alto"},
      {"..\\Img\\Zor\\Error.bmp", "(!)", "error"},
      {"..\\Img\\Zor\\Ayuda.bmp", "(?)", "ayuda"},
      {"..\\Img\\Zor\\Info.bmp", "(i)", "info"},
      {".\\Img\\Zor\\Warning.bmp", "/!\\", "aviso"},
      {"..\\Img\\Zor\\Inform.bmp", "[i]", "informe"},
      {"..\\Img\\Zor\\Key.bmp", "o-+", "clave"},
      {"../Img/Zor/candado_user.BMP", "[#]", "candado"},
      {"..\\Img\\Zor\\Nada.bmp", "", ""},
      {"otro.bmp", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const IconMarker m = icon_marker(c.path);
    EXPECT_EQ(m.symbol, c.symbol) << c.path;
    EXPECT_EQ(m.word, c.word) << c.path;
  }
}

// The terminal is the screen, in cells: positions in pixels are scaled as the controls
// are (5 by 9 pixels a cell) and kept on it; 1, 2 and 3 centre.
TEST(TtyParts, PlacementInCells) {
  const std::array<Rect, 1> terminal{{{0, 0, 200, 60}}};
  const PlacementScene scene{terminal, std::nullopt, std::nullopt, false};
  const Size dialog{kDialogWidth, kDialogHeight};
  struct Case {
    FormPlacement pixels;
    Point at;
  };
  // Scaling rounds to the nearest cell: 268 / 9 is 29.8 and gives 30, 300 / 9 is 33.3 and gives
  // 33. Clamping comes after, so 30000 stops where the dialog still fits and -40 becomes 0. The
  // unclamped rows hold only while the dialog is at most 92 cells wide and 27 high; a larger one
  // would be pushed back from (108, 30) or (40, 33).
  const Case cases[] = {
      {{std::nullopt, 540, 268}, {108, 30}},  // the design place
      {{0, 540, 268}, {108, 30}},
      {{4, 200, 300}, {40, 33}},
      {{4, 30000, 30000}, {200 - kDialogWidth, 60 - kDialogHeight}},
      {{4, -40, 2}, {0, 0}},
      {{1, 540, 268}, {(200 - kDialogWidth) / 2, (60 - kDialogHeight) / 2}},
      {{2, 540, 268}, {(200 - kDialogWidth) / 2, (60 - kDialogHeight) / 2}},
      {{3, 540, 268}, {(200 - kDialogWidth) / 2, (60 - kDialogHeight) / 2}},
  };
  for (const auto& c : cases) {
    // A missing start position prints as -1, which keeps it apart from the row that sets 0.
    EXPECT_EQ(place_window(in_cells(c.pixels), dialog, scene), c.at)
        << c.pixels.start_position.value_or(-1) << " " << c.pixels.left << "," << c.pixels.top;
  }
}

// A model with the given tab stops shown.
DialogModel shown(std::initializer_list<Control> visible) {
  DialogModel m;
  // Hiding all the tab stops first makes the result independent of the visibility a new model
  // starts with.
  for (Control c : kTabOrder) m.state(c).visible = false;
  for (Control c : visible) m.state(c).visible = true;
  return m;
}

// The terminal's keys reach the dialog's keyboard rule (tests/dialog has the rule
// itself); Ctrl+C closes as Escape does.
TEST(TtyParts, KeysBecomeActions) {
  using enum Control;
  DialogModel three = shown({BT1, BT2, BT3, CHECK1});
  // This sets the model's own focus, which stays on BT2 throughout; the focus each row tries is
  // passed to key_action separately. That is how Enter on CHECK1 can be seen to pick BT2.
  three.set_focus(BT2);  // the opening's default
  // The letter after '&' is the control's key. S and L belong to one control each, L from the
  // middle of its caption, while N is given to both BT2 and CHECK1 to create a clash.
  three.state(BT1).caption = "&S\xED";
  three.state(BT2).caption = "&No";
  three.state(BT3).caption = "Cance&lar";
  three.state(CHECK1).caption = "&Nunca";
  // With no tab stop shown there is nothing to focus, so Enter and Space must come back as None
  // with no control.
  DialogModel none = shown({});
  const auto ch = [](char32_t c, bool alt = false) { return KeyPress{Key::Character, c, alt}; };
  struct Case {
    const DialogModel* model;
    std::optional<Control> focus;
    KeyPress key;
    Action action;
    std::optional<Control> control;
  };
  // A letter owned by one control presses it, with or without Alt and in either case. A shared
  // letter only moves the focus, to the next owner after the current one: from BT1 to BT2, on to
  // CHECK1, then round to BT2. Tab and Right step forward, BackTab and Up step back, and going
  // back from BT1 wraps to CHECK1.
  const Case cases[] = {
      {&three, BT3, {Key::Enter}, Action::Press, BT3},
      {&three, BT3, ch(U' '), Action::Press, BT3},
      {&three, CHECK1, ch(U' '), Action::Toggle, CHECK1},
      // Enter on the box presses the opening's default, not the last focused button.
      {&three, CHECK1, {Key::Enter}, Action::Press, BT2},
      {&three, BT1, ch(U's'), Action::Press, BT1},
      {&three, BT1, ch(U'\u00cd'), Action::None, std::nullopt},  // 'Í' is no key here
      {&three, BT1, ch(U'L', true), Action::Press, BT3},
      {&three, BT1, ch(U'n'), Action::Focus, BT2},  // shared by BT2 and CHECK1
      {&three, BT2, ch(U'n'), Action::Focus, CHECK1},
      {&three, CHECK1, ch(U'n'), Action::Focus, BT2},
      {&three, BT1, ch(U'x'), Action::None, std::nullopt},
      {&three, BT1, ch(U' ', true), Action::None, std::nullopt},  // Alt+Space
      {&three, BT3, {Key::Tab}, Action::Focus, CHECK1},
      {&three, BT3, {Key::Right}, Action::Focus, CHECK1},
      {&three, BT1, {Key::BackTab}, Action::Focus, CHECK1},
      {&three, BT1, {Key::Up}, Action::Focus, CHECK1},
      {&three, BT1, {Key::Escape}, Action::Close, std::nullopt},
      {&three, BT1, {Key::Interrupt}, Action::Close, std::nullopt},
      {&three, BT1, {Key::Resize}, Action::Redraw, std::nullopt},
      {&none, std::nullopt, {Key::Enter}, Action::None, std::nullopt},
      {&none, std::nullopt, ch(U' '), Action::None, std::nullopt},
  };
  for (const auto& c : cases) {
    const KeyAction a = key_action(*c.model, c.focus, c.key);
    // The casts make a failure print the key and character as numbers, which identify the row.
    EXPECT_EQ(a.action, c.action) << int(c.key.key) << " " << int(c.key.character);
    EXPECT_EQ(a.control, c.control) << int(c.key.key) << " " << int(c.key.character);
  }
}

// A click carries no position in its KeyPress; the control under the pointer is handed to
// key_action as a separate argument, and that control, not the focused one, decides the action.
TEST(TtyParts, ClicksActOnTheControlUnderThePointer) {
  using enum Control;
  // BT3 is left hidden so that a click reported on it can be shown to do nothing.
  const DialogModel two = shown({BT1, BT2, CHECK1});
  const KeyPress click{Key::Click};
  struct Case {
    std::optional<Control> clicked;
    Action action;
    std::optional<Control> control;
  };
  const Case cases[] = {
      {BT2, Action::Press, BT2},
      {CHECK1, Action::Toggle, CHECK1},
      {BT3, Action::None, std::nullopt},  // hidden
      {std::nullopt, Action::None, std::nullopt},
  };
  for (const auto& c : cases) {
    // The focus is BT1 in each row, yet BT1 is never the expected control, so a click that wrongly
    // fell back to the focus would fail here.
    const KeyAction a = key_action(two, BT1, click, c.clicked);
    EXPECT_EQ(a.action, c.action);
    EXPECT_EQ(a.control, c.control);
  }
}

// The compact form below the full size: every part the dialog shows keeps a row (the
// buttons side by side where they fit), message lines take the rows left in order, then
// the status line, then a blank row above the buttons; below its floor, nothing.
TEST(TtyParts, CompactFormAroundItsFloor) {
  // Four lines, "Sí", "No", "Cancelar", a check box and a countdown.
  CompactContent full;
  full.lines = {true, true, true, true};
  full.buttons = {2, 2, 8};
  full.check = true;
  full.countdown = true;
  CompactContent bare;  // one line, one button ("Aceptar")
  bare.lines = {false, true, false, false};
  bare.buttons = {7, -1, -1};
  struct Case {
    const char* what;
    const CompactContent* content;
    int columns, rows;
    int lines;          // message lines shown, -1 for no compact form
    bool side_by_side;  // the buttons on one row
    bool status;
    int height;  // of the frame
  };
  const Case cases[] = {
      {"wide and short", &full, 74, 20, 4, true, true, 9},
      {"all with a blank row", &full, 30, 10, 4, true, true, 9},
      {"no blank row", &full, 30, 9, 4, true, true, 8},
      {"no status line", &full, 30, 8, 4, true, false, 8},
      {"three lines", &full, 30, 7, 3, true, false, 7},
      {"one line: the floor at 30", &full, 30, 5, 1, true, false, 5},
      {"under the floor at 30", &full, 30, 4, -1, true, false, 0},
      {"buttons one per row at 27", &full, 27, 7, 1, false, false, 7},
      {"side by side at 28", &full, 28, 5, 1, true, false, 5},
      {"floor of columns", &full, 20, 7, 1, false, false, 7},
      {"one column short", &full, 19, 24, -1, true, false, 0},
      {"a bare dialog under its floor", &bare, 20, 3, -1, true, false, 0},
      {"a bare dialog's floor", &bare, 20, 4, 1, true, false, 4},
      {"a bare dialog with room", &bare, 40, 24, 1, true, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto layout = compact_layout(*c.content, c.columns, c.rows);
    const Size floor = compact_floor(*c.content, c.columns);
    if (c.lines < 0) {
      EXPECT_FALSE(layout.has_value());
      EXPECT_TRUE(floor.width > c.columns || floor.height > c.rows);
      continue;
    }
    ASSERT_TRUE(layout.has_value());
    EXPECT_LE(floor.width, c.columns);
    EXPECT_LE(floor.height, c.rows);
    EXPECT_EQ(layout->width, std::min(c.columns, kDialogWidth));
    EXPECT_EQ(layout->height, c.height);
    EXPECT_LE(layout->height + (layout->status ? 1 : 0), c.rows);
    EXPECT_EQ(layout->status, c.status);
    // The lines shown are the first ones, in order, each on a row of its own.
    int shown = 0;
    int last_row = -1;
    for (std::size_t i = 0; i < 4; ++i) {
      if (!layout->lines[i]) continue;
      EXPECT_TRUE(c.content->lines[i]);
      EXPECT_GT(layout->lines[i]->line, last_row);
      last_row = layout->lines[i]->line;
      ++shown;
    }
    EXPECT_EQ(shown, c.lines);
    // Every part inside the frame, none on another's cells.
    std::vector<CellBox> parts;
    for (const auto& b : layout->buttons) {
      if (b) parts.push_back(*b);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(layout->buttons[i].has_value(), c.content->buttons[i] >= 0);
    }
    if (c.content->check) {
      ASSERT_TRUE(layout->check.has_value());
      parts.push_back({layout->check->row, layout->check->col - 1, layout->check->width + 1, 1,
                       layout->check->line});  // with its focus marker
    }
    if (c.content->countdown) {
      ASSERT_TRUE(layout->countdown.has_value());
      parts.push_back(*layout->countdown);
    }
    for (const auto& l : layout->lines) {
      if (l) parts.push_back(*l);
    }
    for (std::size_t a = 0; a < parts.size(); ++a) {
      EXPECT_GE(parts[a].col, 0) << a;
      EXPECT_LE(parts[a].col + parts[a].width, layout->width - 2) << a;
      EXPECT_LT(parts[a].line, layout->height - 2) << a;
      for (std::size_t b = a + 1; b < parts.size(); ++b) {
        const bool apart = parts[a].line != parts[b].line ||
                           parts[a].col + parts[a].width <= parts[b].col ||
                           parts[b].col + parts[b].width <= parts[a].col;
        EXPECT_TRUE(apart) << a << " " << b;
      }
    }
    const auto& first = layout->buttons[0];
    ASSERT_TRUE(first.has_value());
    const bool one_row = std::ranges::all_of(
        layout->buttons, [&](const auto& b) { return !b || b->line == first->line; });
    EXPECT_EQ(one_row, c.side_by_side);
  }
}

TEST(TtyParts, NoticesWrapAtTheirWidth) {
  struct Case {
    std::u32string text;
    int width;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {U"Ventana demasiado pequeña", 40, {U"Ventana demasiado pequeña"}},
      {U"Ventana demasiado pequeña", 17, {U"Ventana demasiado", U"pequeña"}},
      {U"Ventana demasiado pequeña", 16, {U"Ventana", U"demasiado", U"pequeña"}},
      {U"  dos   espacios ", 12, {U"dos espacios"}},
      {U"Necesita 20x7", 5, {U"Nece…", U"20x7"}},
      {U"ab", 1, {U"…"}},
      {U"ab", 0, {}},
      {U"", 10, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrapped(c.text, c.width, U'…'), c.lines) << c.width;
  }
}

}  // namespace
}  // namespace zortana::dialog::tty
