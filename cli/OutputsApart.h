#pragma once
// A trace or an output that is the record itself would be written over the record while
// the dialog runs (a failed or stopped run then leaves JSON or nothing). Such a command
// line is refused before any file is opened.

#include "cli/Options.h"

namespace zortana::cli {

// CliError 64 when --trace names the --record or --out file (or is "-" with standard
// output on one of them, or names the standard output that carries the record), or --out
// names the --record file (or is "-" with standard output on it); by device and inode, so
// symbolic and hard links count.
void refuse_outputs_on_record(const Options& o);

}  // namespace zortana::cli
