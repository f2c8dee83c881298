#include "cli/StandardOutputPipe.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zortana::cli {

// A pipe or socket whose reader has gone reports an error or hang-up on poll at once.
bool standard_output_reader_gone() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    return false;
  }
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace zortana::cli
