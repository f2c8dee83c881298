#pragma once
// Files opened without waiting on them: a FIFO with nobody at its other end, or a device,
// blocks a plain open() for ever. The name is opened with O_NONBLOCK, fstat says what it
// reached, and only then is O_NONBLOCK cleared, so a caller decides on the file's type
// before anything is read or written.

#include <sys/stat.h>

#include <string>

namespace zortana::cli {

// The descriptor of path opened with flags (O_CLOEXEC and O_NOCTTY added) and, with
// O_CREAT, mode; st gets its status. Blocking again once open. -1 with errno set when it
// cannot be opened: ENXIO for a FIFO with no reader opened for writing, or for a socket.
int open_without_waiting(const std::string& path, int flags, mode_t mode, struct stat& st);

// What a file that is not a regular file is, for messages: "a FIFO", "a folder", ...
std::string kind_name(const struct stat& st);

// Why an open_without_waiting of path failed with error: the kind of file there when it
// is one that cannot be opened so (a FIFO with no reader; a socket, which is not wanted,
// "a record file" for instance), else strerror.
std::string open_failure(const std::string& path, int error, const std::string& wanted);

}  // namespace zortana::cli
