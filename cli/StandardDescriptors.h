#pragma once
// Standard input, output and error as zortana found them at start. A descriptor that was
// closed would otherwise go to the next file opened (the temporary record file, say),
// and whatever is printed would land in it; so each closed one is reopened on /dev/null
// before anything else opens a file, and remembered, so an output asked for on a closed
// standard output is an error rather than text thrown away.

namespace zortana::cli {

// Reopens each of descriptors 0, 1, 2 that is closed on /dev/null. Returns false when
// that cannot be done (the caller must then not open any file). Call first thing in main.
bool reopen_closed_standard_descriptors();

// Whether standard output was closed when reopen_closed_standard_descriptors ran.
bool standard_output_was_closed();

// Whether descriptor fd (0, 1 or 2) is a terminal (on Windows a console: the NUL device is
// not one).
bool standard_stream_is_terminal(int fd);

}  // namespace zortana::cli
