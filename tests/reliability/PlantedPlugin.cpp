// A stand-in for a window-system plugin planted where no plugin may be loaded from: loading it
// runs its constructor, which creates the file named by ZORTANA_TEST_MARKER. It has none
// of the plugin's entries, so a host that loads it gets no window from it.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void mark_loaded() {
  const char* marker = std::getenv("ZORTANA_TEST_MARKER");
  if (marker == nullptr) return;
  const int fd = ::open(marker, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace
