#pragma once
// The terminal the dialog is shown on: the process's controlling terminal, /dev/tty,
// whatever standard input and output are (a pipe, a file, /dev/null), so they stay free
// for the answer a script captures. A process without one that was handed a terminal
// on standard input and output (started by setsid, say) uses that terminal instead.

#include <sys/types.h>

#include <optional>

namespace zortana::dialog::tty {

// Opens /dev/tty for reading and writing, closed on exec and never made the controlling
// terminal; -1 with errno set when the process has none.
int open_controlling_terminal();

// Whether standard input and output are both a terminal.
bool standard_streams_are_terminal();

// The device of the terminal the dialog would be shown on, if there is one.
std::optional<dev_t> dialog_terminal();

// Whether a descriptor is that terminal itself.
bool is_dialog_terminal(int fd);

}  // namespace zortana::dialog::tty
