/*
 * Compares the output paths with the record paths and with each other, and throws a usage error at
 * the first clash.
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

}  // namespace

void refuse_outputs_on_record(const Options& o) {
  if (o.out_path && o.record_path && same_file(*o.out_path, *o.record_path)) {
    throw clash("--out", *o.out_path, "--record", *o.record_path);
  }
  if (!o.trace_path) return;
  const std::string& trace = *o.trace_path;
  // Pointers to the optionals, so no path is copied; a flag that was not given is skipped.
  for (const auto& [flag, path] :
       {std::pair{"--record", &o.record_path}, std::pair{"--out", &o.out_path}}) {
    if (!*path) continue;
    // "-" is no file name here: the descriptor is compared, so --trace - with standard output
    // redirected to the record is refused too.
    if (trace == "-" ? same_file(STDOUT_FILENO, **path) : same_file(trace, **path)) {
      throw clash("--trace", trace == "-" ? "- (standard output)" : trace, flag, **path);
    }
  }
}

}  // namespace zortana::cli
