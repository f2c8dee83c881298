// The host's standard error is known by its file (device and inode), not by its number:
// a host that closes descriptor 2 hands the number to the next file it or a library
// opens (an X connection, a log), and a line written there would corrupt it.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "host/HostMessages.h"

namespace zortana::runtime {
namespace {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> descriptor_2() {
  struct stat st {};
  if (::fstat(STDERR_FILENO, &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

struct StandardError {
  std::mutex lock;
  std::optional<FileIdentity> file = descriptor_2();
};

// Made when zorrt loads (the host's standard error as the process started with it), or
// at its first use if a message comes before that.
StandardError& standard_error() {
  static StandardError e;
  return e;
}
[[maybe_unused]] const StandardError& g_taken_at_load = standard_error();

}  // namespace

void take_standard_error() {
  StandardError& e = standard_error();
  const std::lock_guard held(e.lock);
  e.file = descriptor_2();
}

void write_standard_error(const std::string& line) {
  StandardError& e = standard_error();
  const std::lock_guard held(e.lock);
  if (!e.file || descriptor_2() != e.file) return;
  const std::string text = line + "\n";
  // One write for the line where the file takes it whole, so lines of threads do not mix.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += std::size_t(n);
  }
}

}  // namespace zortana::runtime
