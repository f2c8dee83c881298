#include "cli/posix/FileKind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zortana::cli {

int open_without_waiting(const std::string& path, int flags, mode_t mode, struct stat& st) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::string kind_name(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "a regular file";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode)) return "a character device";
  if (S_ISBLK(st.st_mode)) return "a block device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  return "a special file";
}

std::string open_failure(const std::string& path, int error, const std::string& wanted) {
  struct stat st {};
  if (error == ENXIO && ::stat(path.c_str(), &st) == 0) {
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO with no reader";
    if (S_ISSOCK(st.st_mode)) return "it is a socket, not " + wanted;
  }
  return std::strerror(error);
}

}  // namespace zortana::cli
