#pragma once
// A key as the terminal reported it, without any curses type.

namespace zortana::dialog::tty {

enum class Key { Character, Enter, Tab, BackTab, Left, Right, Up, Down, Escape, Interrupt, Resize };

struct KeyPress {
  Key key = Key::Character;
  char32_t character = 0;  // Key::Character only
  bool alt = false;        // the character came with Alt (Escape before it)
};

}  // namespace zortana::dialog::tty
