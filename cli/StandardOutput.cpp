#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/StandardDescriptors.h"
#include "cli/StandardOutputPipe.h"

namespace zortana::cli {

CliError output_failure(std::string_view what, int error_number, ExitStatus status) {
  const std::string why = error_number != 0 ? std::strerror(error_number) : "write error";
  return CliError(status, std::string(what) + ": cannot write to standard output: " + why);
}

void require_standard_output(std::string_view what, ExitStatus status) {
  if (standard_output_was_closed()) {
    throw CliError(status, std::string(what) + ": standard output is closed");
  }
  if (standard_output_reader_gone()) throw output_failure(what, EPIPE, status);
}

void write_standard_output(std::string_view text, std::string_view what, ExitStatus status) {
  if (standard_output_was_closed()) require_standard_output(what, status);
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const int write_error = errno;
  if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
    throw output_failure(what, errno != 0 ? errno : write_error, status);
  }
}

}  // namespace zortana::cli
