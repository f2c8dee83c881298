#pragma once
// What zortana prints on standard output (--json, --show, --trace -, record show, --help,
// and a record written there), written so that a failure is seen: a full device, a closed
// pipe or a standard output that was closed at start is a CliError naming the output
// (kExitOutput, or the status given: a record is an output file), never an exit status
// that claims the text arrived.

#include <string_view>

#include "cli/CliError.h"

namespace zortana::cli {

// CliError (kExitOutput) when standard output cannot take the output named by what:
// it was closed at start, or it is a pipe or socket whose reading end is gone. Checked
// before a dialog opens, so such an error costs nobody an answer.
void require_standard_output(std::string_view what, ExitStatus status = kExitOutput);

// Writes the text and flushes it; CliError (kExitOutput) naming what when any of it
// could not be written, now or by an earlier write of the same stream.
void write_standard_output(std::string_view text, std::string_view what,
                           ExitStatus status = kExitOutput);

// The error for the output named by what that could not be written, with the reason.
CliError output_failure(std::string_view what, int error_number, ExitStatus status = kExitOutput);

}  // namespace zortana::cli
