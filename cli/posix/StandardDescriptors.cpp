#include "cli/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zortana::cli {
namespace {

bool g_output_closed = false;

}  // namespace

bool reopen_closed_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) g_output_closed = true;
    // The lowest free descriptor is taken, which is fd itself: the lower ones are open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  return true;
}

bool standard_output_was_closed() {
  return g_output_closed;
}

bool standard_stream_is_terminal(int fd) {
  return ::isatty(fd) == 1;
}

}  // namespace zortana::cli
