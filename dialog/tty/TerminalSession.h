#pragma once
// The terminal while the dialog holds it: curses started on the controlling terminal
// (/dev/tty) in raw mode, and put back exactly as it was when the session ends. Its size
// is always the terminal's own: LINES and COLUMNS in the environment are often stale (a
// shell that exported them before its window changed) and never count.

#include <cstdio>
#include <optional>
#include <string>

#include "dialog/tty/KeyPress.h"

namespace zortana::dialog::tty {

class TerminalSession {
 public:
  // Starts curses on the terminal of ControllingTerminal.h: /dev/tty, whatever standard
  // input and output are, else standard input and output when they are one. Throws
  // std::runtime_error naming the reason when there is no terminal or it cannot place
  // the cursor.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Readable when a key is waiting.
  int input_fd() const { return input_fd_; }
  // The next key already typed, if any; never waits beyond the Escape delay.
  std::optional<KeyPress> read_key();

  // Puts the terminal back as it was, for a stop of the process; resume() takes it again.
  void suspend();
  // Takes the terminal again after a stop (or after something else used it); the next
  // paint draws every cell.
  void resume();

  // Whether the dialog may draw in colour: the terminal has colours and NO_COLOR is not
  // set to a value (then the look without colour: reverse video and bold).
  bool has_colour() const { return colour_; }
  // Whether the terminal's encoding has the character.
  static bool showable(char32_t c);
  void bell();
  int rows() const;
  int columns() const;

 private:
  // Sizes the screen to the terminal's window, if that differs from curses' idea of it.
  void fit_to_terminal();
  void restore_locale();
  void close_screen();
  void close_files();

  // The screen and the keys: one stream on /dev/tty, or standard output and input.
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  void* screen_ = nullptr;
  std::string saved_ctype_;
  int input_fd_ = -1;
  bool colour_ = false;
};

}  // namespace zortana::dialog::tty
