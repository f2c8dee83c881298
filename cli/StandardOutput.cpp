#include "cli/StandardOutput.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/StandardDescriptors.h"

namespace zortana::cli {
namespace {

// A pipe or socket whose reader has gone reports an error or hang-up on poll at once.
bool reader_gone() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    return false;
  }
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace

CliError output_failure(std::string_view what, int error_number) {
  const std::string why = error_number != 0 ? std::strerror(error_number) : "write error";
  return CliError(kExitOutput, std::string(what) + ": cannot write to standard output: " + why);
}

void require_standard_output(std::string_view what) {
  if (standard_output_was_closed()) {
    throw CliError(kExitOutput, std::string(what) + ": standard output is closed");
  }
  if (reader_gone()) throw output_failure(what, EPIPE);
}

void write_standard_output(std::string_view text, std::string_view what) {
  if (standard_output_was_closed()) require_standard_output(what);
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const int write_error = errno;
  if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
    throw output_failure(what, errno != 0 ? errno : write_error);
  }
}

}  // namespace zortana::cli
