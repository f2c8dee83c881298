#pragma once
// A key as the terminal reported it, without any curses type.

namespace zortana::dialog::tty {

// Click: the left mouse button went up over a screen cell.
enum class Key {
  Character,
  Enter,
  Tab,
  BackTab,
  Left,
  Right,
  Up,
  Down,
  Escape,
  Interrupt,
  Resize,
  Click
};

struct KeyPress {
  Key key = Key::Character;
  char32_t character = 0;  // Key::Character only
  bool alt = false;        // the character came with Alt (Escape before it)
  int row = 0;             // Key::Click: the screen cell
  int column = 0;
};

}  // namespace zortana::dialog::tty
