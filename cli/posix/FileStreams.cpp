#include "cli/FileStreams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/posix/FileKind.h"

namespace zortana::cli {

std::FILE* open_write_stream(const std::string& path, std::string& why) {
  struct stat st {};
  const int fd = open_without_waiting(path, O_WRONLY | O_CREAT, 0666, st);
  if (fd < 0) {
    why = open_failure(path, errno, "a file for a trace");
    return nullptr;
  }
  // A regular file is emptied once it is known to be one; a pipe with its reader and a
  // character device (/dev/null, a terminal) take the lines as they are; a disk does not.
  const bool usable = S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode);
  std::FILE* file = nullptr;
  if (!usable) {
    why = "it is " + kind_name(st) + ", not a file for a trace";
  } else if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
  } else if ((file = ::fdopen(fd, "w")) == nullptr) {
    why = std::strerror(errno);
  }
  if (file == nullptr) ::close(fd);
  return file;
}

std::FILE* open_held_stream(char** buffer, std::size_t* size) {
  return ::open_memstream(buffer, size);
}

}  // namespace zortana::cli
