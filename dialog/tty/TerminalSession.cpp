#include "dialog/tty/TerminalSession.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "dialog/tty/ControllingTerminal.h"

namespace zortana::dialog::tty {
namespace {

// How long a lone Escape waits for the rest of a key sequence.
constexpr int kEscapeDelayMs = 40;
constexpr wint_t kCtrlC = 3;
constexpr wint_t kEscape = 27;

std::optional<KeyPress> from_function_key(wint_t code) {
  switch (code) {
    case KEY_ENTER:
      return KeyPress{Key::Enter};
    case KEY_BTAB:
      return KeyPress{Key::BackTab};
    case KEY_LEFT:
      return KeyPress{Key::Left};
    case KEY_RIGHT:
      return KeyPress{Key::Right};
    case KEY_UP:
      return KeyPress{Key::Up};
    case KEY_DOWN:
      return KeyPress{Key::Down};
    case KEY_RESIZE:
      return KeyPress{Key::Resize};
    case KEY_MOUSE: {
      MEVENT event{};
      // The mouse mask also lets presses through, so a press ends here as no key and only the
      // release counts as a click.
      if (getmouse(&event) != OK || (event.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) == 0) {
        return std::nullopt;
      }
      return KeyPress{Key::Click, 0, false, event.y, event.x};
    }
    default:
      return std::nullopt;
  }
}

std::optional<KeyPress> from_character(wint_t code) {
  switch (code) {
    case '\r':
    case '\n':
      return KeyPress{Key::Enter};
    case '\t':
      return KeyPress{Key::Tab};
    case kCtrlC:
      return KeyPress{Key::Interrupt};
    case kEscape:
      return KeyPress{Key::Escape};
    default:
      if (code < 0x20) return std::nullopt;
      return KeyPress{Key::Character, static_cast<char32_t>(code)};
  }
}

}  // namespace

TerminalSession::TerminalSession() {
  // Wide characters in the terminal's own encoding; the host's locale comes back after.
  if (const char* ctype = std::setlocale(LC_CTYPE, nullptr)) saved_ctype_ = ctype;
  std::setlocale(LC_CTYPE, "");
  // Standard input and output may be a pipe or a file a script reads; the dialog
  // draws on the controlling terminal and leaves them alone.
  if (const int fd = open_controlling_terminal(); fd >= 0) {
    out_ = ::fdopen(fd, "r+");
    if (out_ == nullptr) ::close(fd);
    in_ = out_;
  } else if (standard_streams_are_terminal()) {
    // No controlling terminal, but one handed over on standard input and output.
    const int out_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int in_fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    out_ = out_fd >= 0 ? ::fdopen(out_fd, "w") : nullptr;
    in_ = in_fd >= 0 ? ::fdopen(in_fd, "r") : nullptr;
    if (out_ == nullptr && out_fd >= 0) ::close(out_fd);
    if (in_ == nullptr && in_fd >= 0) ::close(in_fd);
  } else {
    restore_locale();
    throw std::runtime_error("the terminal dialog needs a terminal, and this process has none");
  }
  if (out_ == nullptr || in_ == nullptr) {
    const std::string why = std::strerror(errno);
    close_files();
    restore_locale();
    throw std::runtime_error("cannot use the terminal: " + why);
  }
  const char* term_variable = std::getenv("TERM");
  const std::string term =
      term_variable != nullptr && *term_variable != '\0' ? term_variable : "dumb";
  SCREEN* screen = newterm(term.c_str(), out_, in_);
  if (screen == nullptr) {
    close_files();
    restore_locale();
    throw std::runtime_error("the terminal type \"" + term + "\" is unknown to this system");
  }
  screen_ = screen;
  set_term(screen);
  fit_to_terminal();
  const char* move_cursor = tigetstr("cup");
  if (move_cursor == nullptr || move_cursor == reinterpret_cast<char*>(std::intptr_t{-1})) {
    close_screen();
    throw std::runtime_error("the terminal type \"" + term +
                             "\" cannot place the cursor, which the terminal dialog needs");
  }
  input_fd_ = fileno(in_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // Press and release come as they happen, without waiting to make a click of them.
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED, nullptr);
  mouseinterval(0);
  const char* no_colour = std::getenv("NO_COLOR");
  colour_ = has_colors() && (no_colour == nullptr || no_colour[0] == '\0');
  if (colour_) {
    start_color();
    use_default_colors();
  }
}

TerminalSession::~TerminalSession() {
  close_screen();
}

void TerminalSession::close_screen() {
  // endwin writes the restoring sequences through out_, so the streams close only after curses is
  // finished with them.
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  close_files();
  restore_locale();
}

void TerminalSession::close_files() {
  if (in_ != nullptr && in_ != out_) std::fclose(in_);
  if (out_ != nullptr) std::fclose(out_);
  in_ = nullptr;
  out_ = nullptr;
}

void TerminalSession::fit_to_terminal() {
  winsize size{};
  if (::ioctl(fileno(out_), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return;  // no window size known: curses' own idea stands
  }
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resize_term(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
}

void TerminalSession::suspend() {
  endwin();
}

void TerminalSession::resume() {
  // After endwin() the next refresh takes the terminal again; otherwise the modes are set
  // anew, since whoever had the terminal meanwhile may have changed them.
  if (!isendwin()) reset_prog_mode();
  fit_to_terminal();
  clearok(curscr, TRUE);
}

void TerminalSession::restore_locale() {
  if (!saved_ctype_.empty()) std::setlocale(LC_CTYPE, saved_ctype_.c_str());
}

std::optional<KeyPress> TerminalSession::read_key() {
  for (;;) {
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) return std::nullopt;
    if (kind == KEY_CODE_YES) {
      // Curses sized the screen from LINES and COLUMNS when they are set.
      if (code == KEY_RESIZE) fit_to_terminal();
      if (auto key = from_function_key(code)) return key;
      continue;
    }
    if (code == kEscape) {
      // Alt+key arrives as Escape and the key at once; a lone Escape is the key itself.
      wint_t next = 0;
      if (get_wch(&next) == OK && next >= 0x20 && next != 0x7F) {
        return KeyPress{Key::Character, static_cast<char32_t>(next), true};
      }
    }
    if (auto key = from_character(code)) return key;
  }
}

bool TerminalSession::showable(char32_t c) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  // The encoding is that of the current LC_CTYPE, so the answer fits the terminal only while a
  // session has its locale in place.
  return std::wcrtomb(bytes, static_cast<wchar_t>(c), &state) != static_cast<std::size_t>(-1);
}

void TerminalSession::bell() {
  beep();
}

int TerminalSession::rows() const {
  return LINES;
}

int TerminalSession::columns() const {
  return COLS;
}

}  // namespace zortana::dialog::tty
