/*
 * Looks for a terminal through /dev/tty first and falls back to standard output only when that
 * open fails and both standard streams are terminals.
 */
#include "dialog/tty/ControllingTerminal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zortana::dialog::tty {
namespace {

std::optional<dev_t> terminal_device(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || ::isatty(fd) == 0) return std::nullopt;
  return st.st_rdev;
}

}  // namespace

int open_controlling_terminal() {
  return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

bool standard_streams_are_terminal() {
  return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
}

std::optional<dev_t> dialog_terminal() {
  if (const int fd = open_controlling_terminal(); fd >= 0) {
    const auto device = terminal_device(fd);
    ::close(fd);
    return device;
  }
  if (!standard_streams_are_terminal()) return std::nullopt;
  return terminal_device(STDOUT_FILENO);
}

bool is_dialog_terminal(int fd) {
  const auto given = terminal_device(fd);
  // Without the first test two empty optionals would compare equal, and a pipe would pass for the
  // dialog's terminal in a process that has none.
  return given && given == dialog_terminal();
}

}  // namespace zortana::dialog::tty
