#include "cli/RecordLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "cli/CliError.h"

namespace zortana::cli {
namespace {

int descriptor(std::intptr_t file) {
  return static_cast<int>(file);
}

std::int64_t nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The open file fd as a snapshot: its status and its first bytes. Not regular when it is
// no regular file or cannot be read.
FileSnapshot snapshot_of(int fd) {
  FileSnapshot s;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.device = st.st_dev;
  s.file = st.st_ino;
  s.size = st.st_size;
  s.modified_ns = nanoseconds(st.st_mtim);
  s.changed_ns = nanoseconds(st.st_ctim);
  while (s.length < s.bytes.size()) {
    const ssize_t n = ::pread(fd, s.bytes.data() + s.length, s.bytes.size() - s.length,
                              static_cast<off_t>(s.length));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileSnapshot{};
    if (n == 0) break;
    s.length += static_cast<std::size_t>(n);
  }
  s.regular = true;
  return s;
}

// A regular file that path names, opened for reading without waiting on anything; -1
// for anything else.
int open_regular(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// What path reaches now.
FileSnapshot snapshot_at(const std::string& path) {
  const int fd = open_regular(path);
  if (fd < 0) return FileSnapshot{};
  const FileSnapshot s = snapshot_of(fd);
  ::close(fd);
  return s;
}

// Whether path still names the open file fd.
bool names(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

RecordLock::RecordLock(std::string path, LockWait wait) : path_(std::move(path)) {
  for (;;) {
    const int fd = open_regular(path_);
    if (fd < 0) return;
    const int how = LOCK_EX | (wait == LockWait::Refuse ? LOCK_NB : 0);
    int locked = ::flock(fd, how);
    while (locked != 0 && errno == EINTR) locked = ::flock(fd, how);
    if (locked != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      throw CliError(kExitCannotWrite, "record file '" + path_ +
                                           "' is in use: another program holds its lock "
                                           "(--wait-lock waits for it)");
    }
    // The run that held the lock may have put its new record in place meanwhile: lock the
    // file the name reaches now. Without locks on this file system (ENOLCK) only the check
    // at commit applies.
    if (locked == 0 && !names(path_, fd)) {
      ::close(fd);
      continue;
    }
    file_ = fd;
    read_ = snapshot_of(fd);
    return;
  }
}

void RecordLock::release() {
  if (file_ >= 0) ::close(descriptor(file_));
  file_ = -1;
}

bool RecordLock::unchanged() const {
  return snapshot_at(path_) == read_;
}

}  // namespace zortana::cli
