/*
 * Loads a fixed-size record and replaces files by rename. Reading fills a RecordBuffer and then
 * probes for one more byte, so the length is judged by what was read. For writing, the AtomicFile
 * constructor creates the temporary file and commit fills, syncs, closes and renames it. A
 * non-empty temp_ means the file still has to be removed, which the destructor does. commit can
 * succeed only once per object, because it closes the descriptor.
 */
#include "cli/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/CliError.h"

namespace zortana::cli {
namespace {

std::string system_error() {
  return std::strerror(errno);
}

// The file that a write through path replaces: symbolic links are followed.
std::string resolved_target(const std::string& path) {
  char buf[PATH_MAX];
  // Fails for a file that does not exist yet; the path is then used as given and the rename
  // creates it.
  if (::realpath(path.c_str(), buf) != nullptr) return buf;
  return path;
}

}  // namespace

record::RecordBuffer read_record_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw CliError(kExitNoInput, "cannot read record file '" + path + "': " + system_error());
  }
  record::RecordBuffer record{};
  std::size_t total = 0;
  char extra = 0;
  bool longer = false;
  for (;;) {
    ssize_t n = 0;
    // Short reads add up until the buffer is full. After that a single byte is requested: end of
    // file means the size is right, while a byte sets longer and leaves total at the record size.
    if (total < record.size()) {
      n = ::read(fd, record.data() + total, record.size() - total);
    } else {
      n = ::read(fd, &extra, 1);
      if (n > 0) longer = true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Taken before close, which may change errno.
      const std::string why = system_error();
      ::close(fd);
      throw CliError(kExitNoInput, "cannot read record file '" + path + "': " + why);
    }
    if (n == 0 || longer) break;
    total += static_cast<std::size_t>(n);
  }
  struct stat st {};
  const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (total != record.size() || longer) {
    // Only a regular file has a meaningful st_size; for a pipe the message can say no more than
    // that the limit was passed.
    const std::string size = sized ? std::to_string(st.st_size) : std::string("more than 575");
    throw CliError(kExitBadRecord, "record file '" + path + "' has " +
                                       (longer ? size : std::to_string(total)) +
                                       " bytes; a record has exactly 575");
  }
  return record;
}

AtomicFile::AtomicFile(std::string path) : target_(resolved_target(path)) {
  struct stat existing {};
  // A missing target passes. A directory or device is refused here, before a temporary file
  // exists.
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    throw CliError(kExitCannotWrite, "cannot write '" + path + "': not a regular file");
  }
  const auto slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // Placed in the target's own directory because rename cannot cross file systems: "dir/rec" gives
  // "dir/.rec.XXXXXX".
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  if (fd_ < 0) {
    throw CliError(kExitCannotWrite, "cannot write '" + path + "': " + system_error());
  }
  temp_ = buf.data();
  // The new file keeps the mode of the one it replaces, or gets the usual one.
  struct stat st {};
  mode_t mode = 0;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
    // mode becomes 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFile::commit(const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw CliError(kExitCannotWrite, "cannot write '" + target_ + "': " + system_error());
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    fd_ = -1;
    throw CliError(kExitCannotWrite, "cannot write '" + target_ + "': " + system_error());
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    throw CliError(kExitCannotWrite, "cannot write '" + target_ + "': " + system_error());
  }
  // Tells the destructor that nothing is left to unlink.
  temp_.clear();
}

}  // namespace zortana::cli
