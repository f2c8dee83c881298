/*
 * Compares the paths of a dialog run in pairs and throws at the first two that reach one file. The
 * output is held against the record first, then the trace against both. Standard output is
 * compared through its open descriptor, so a shell redirection onto the record is found as well.
 */
#include "cli/OutputsApart.h"

#include <unistd.h>

#include "cli/CliError.h"
#include "cli/SameFile.h"

namespace zortana::cli {
namespace {

CliError clash(const std::string& flag, const std::string& value, const std::string& what,
               const std::string& path) {
  return CliError(kExitUsage, flag + ": '" + value + "' is the " + what + " file '" + path +
                                  "'; name another file");
}

// A --record or --out that names a file (not standard input or output).
const std::string* named_file(const std::optional<std::string>& path) {
  // Null for an absent path and for "-", so one pointer test skips both; the result points into
  // the caller's options.
  return path && *path != kStandardStream ? &*path : nullptr;
}

}  // namespace

void refuse_outputs_on_record(const Options& o) {
  const std::string* record = named_file(o.record_path);
  const std::string* out = named_file(o.out_path);
  if (record && out && same_file(*out, *record)) throw clash("--out", *out, "--record", *record);
  // --out - onto a standard output that is the record file writes into what is read.
  if (record && o.out_path == kStandardStream && same_file(STDOUT_FILENO, *record)) {
    throw clash("--out", "- (standard output)", "--record", *record);
  }
  if (!o.trace_path) return;
  const std::string& trace = *o.trace_path;
  // With --out - --trace log > log, no record path names log, so the loop below would miss it.
  if (trace != kStandardStream && !record_to_standard_output(o).empty() &&
      same_file(STDOUT_FILENO, trace)) {
    throw CliError(kExitUsage, "--trace: '" + trace + "' is standard output, where " +
                                   std::string(record_to_standard_output(o)) +
                                   " writes the record; name another file");
  }
  for (const auto& [flag, path] : {std::pair{"--record", record}, std::pair{"--out", out}}) {
    if (path == nullptr) continue;
    // "-" has no path to look up, hence the descriptor.
    if (trace == kStandardStream ? same_file(STDOUT_FILENO, *path) : same_file(trace, *path)) {
      throw clash("--trace", trace == kStandardStream ? "- (standard output)" : trace, flag, *path);
    }
  }
}

}  // namespace zortana::cli
