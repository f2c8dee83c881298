#include "cli/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "cli/CliError.h"
#include "cli/PrintableText.h"
#include "cli/RecordLock.h"
#include "cli/StopSignals.h"
#include "cli/posix/FileKind.h"
#include "cli/posix/ReplaceRule.h"
#include "cli/posix/SymlinkRule.h"

namespace zortana::cli {
namespace {

std::string system_error() {
  return std::strerror(errno);
}

// "a/rec" gives "a", "/rec" gives "/", and a bare "rec" gives ".", so the result can always be
// opened as a folder name.
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ".NAME.XXXXXX" beside the target, with NAME shortened as far as the folder's file-name
// limit needs (a 255-byte name leaves room for 247 of its bytes).
std::string temporary_pattern(const std::string& target) {
  // "/a/rec" gives "/a/.rec.XXXXXX". The same folder means the same file system, without which
  // rename could not put the file in place.
  const auto slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // pathconf gives -1 for an error as well as for no limit; NAME_MAX stands in for both.
  long limit = ::pathconf(folder_of(target).c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  constexpr long kAround = 8;  // "." before, ".XXXXXX" after
  const auto room = static_cast<std::size_t>(limit > kAround ? limit - kAround : 1);
  if (base.size() > room) base.resize(room);
  return dir + "." + base + ".XXXXXX";
}

// Why the folder of target takes no temporary file: the folder is named when it is the
// folder that refuses (the file itself may well be writable).
std::string folder_refusal(const std::string& target) {
  const int error = errno;
  if (error != EACCES && error != EPERM && error != EROFS) return std::strerror(error);
  return "the folder '" + folder_of(target) + "' cannot take the new file (" +
         std::strerror(error) + ")";
}

int descriptor(std::intptr_t file) {
  return static_cast<int>(file);
}

mode_t usual_mode() {
  // The mask can only be read by setting it, so the second call puts it back. A mask of 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The value of the extended attribute name of path, or none when it has none or the file
// system keeps no such attributes; false when it cannot be read.
bool read_attribute(const std::string& path, const char* name, std::vector<char>& value) {
  value.clear();
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n >= 0) {
      value.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: it grew in between
  }
}

// The names of path's extended attributes, each ending in a zero byte; false when they
// cannot be listed.
bool attribute_names(const std::string& path, std::vector<char>& names) {
  names.clear();
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The extended attributes of the user namespace (user.comment, a desktop's tags) of
// target go to fd as they are.
void keep_user_attributes(int fd, const std::string& target, const auto& fail) {
  std::vector<char> names;
  if (!attribute_names(target, names)) {
    throw fail("its extended attributes cannot be listed (" + system_error() + ")");
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (std::strncmp(name, "user.", 5) != 0) continue;
    if (!read_attribute(target, name, value)) {
      throw fail("its extended attribute " + std::string(name) + " cannot be read (" +
                 system_error() + ")");
    }
    if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) {
      throw fail("its extended attribute " + std::string(name) + " cannot be kept (" +
                 system_error() + "); the file is left as it was");
    }
  }
}

// The temporary file fd gets exactly the access list of the file it replaces, or none:
// the one it inherited from the folder's default access list would let others in.
void keep_access_list(int fd, const std::string& target, const auto& fail) {
  constexpr const char* kAcl = "system.posix_acl_access";
  std::vector<char> acl;
  if (!read_attribute(target, kAcl, acl)) {
    throw fail("its access list cannot be read (" + system_error() + ")");
  }
  if (!acl.empty()) {
    if (::fsetxattr(fd, kAcl, acl.data(), acl.size(), 0) != 0) {
      throw fail("its access list cannot be kept (" + system_error() +
                 "); the file is left as it was");
    }
  } else if (::fremovexattr(fd, kAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
    throw fail("the access list the folder gives new files cannot be taken off (" + system_error() +
               "); the file is left as it was");
  }
}

// The temporary file fd gets the owner, group, mode, access list and user attributes of
// the file it replaces (target, shown as shown), or the usual mode for a new file.
void keep_owner_and_mode(int fd, const std::string& shown, const std::string& target, bool exists,
                         const struct stat& existing) {
  const auto fail = [&shown](const std::string& why) {
    return CliError(kExitCannotWrite, "cannot write '" + shown + "': " + why);
  };
  struct stat made {};
  if (::fstat(fd, &made) != 0) throw fail(system_error());
  if (exists && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid)) {
    const uid_t uid = made.st_uid != existing.st_uid ? existing.st_uid : static_cast<uid_t>(-1);
    const gid_t gid = made.st_gid != existing.st_gid ? existing.st_gid : static_cast<gid_t>(-1);
    if (::fchown(fd, uid, gid) != 0) {
      throw fail("its owner " + std::to_string(existing.st_uid) + " and group " +
                 std::to_string(existing.st_gid) + " cannot be kept (" + system_error() +
                 "); the file is left as it was");
    }
  }
  // Attributes and access list first, while the file is still the user's to write; what
  // a record carries is part of it, so it is kept or nothing is done.
  if (exists) {
    keep_user_attributes(fd, target, fail);
    keep_access_list(fd, target, fail);
  }
  // The permissions of the file it replaces, never setuid or setgid; or the usual ones.
  const mode_t mode = exists ? existing.st_mode & 0777 : usual_mode();
  if (::fchmod(fd, mode) != 0 || ::fstat(fd, &made) != 0 || (made.st_mode & 07777) != mode ||
      (exists && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid))) {
    throw fail("its owner, group and mode cannot be kept; the file is left as it was");
  }
}

}  // namespace

record::RecordBuffer read_record_file(const std::string& path) {
  const auto fail = [&path](const std::string& why) {
    return CliError(kExitNoInput, "cannot read record file '" + path + "': " + why);
  };
  // The type first: a FIFO or a device is refused before a read could wait on it.
  struct stat st {};
  const int fd = open_without_waiting(path, O_RDONLY, 0, st);
  if (fd < 0) throw fail(open_failure(path, errno, "a record file"));
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw fail("it is " + kind_name(st) + ", not a record file");
  }
  record::RecordBuffer record{};
  std::size_t total = 0;
  char extra = 0;
  bool longer = false;
  for (;;) {
    ssize_t n = 0;
    if (total < record.size()) {
      n = ::read(fd, record.data() + total, record.size() - total);
    } else {
      n = ::read(fd, &extra, 1);
      if (n > 0) longer = true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = system_error();
      ::close(fd);
      throw fail(why);
    }
    if (n == 0 || longer) break;
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that holds other than its size says (as in /proc or /sys) is made as it is read.
  const auto size = static_cast<std::size_t>(st.st_size < 0 ? 0 : st.st_size);
  const std::size_t got = total + (longer ? 1 : 0);
  if (got != std::min(size, record.size() + 1)) {
    throw fail("not a regular record file: its size reads " + std::to_string(size) +
               " bytes, yet " + (longer ? std::string("more") : std::to_string(total)) +
               " can be read");
  }
  if (total != record.size() || longer) {
    throw CliError(kExitBadRecord, "record file '" + path + "' has " +
                                       std::to_string(longer ? size : total) +
                                       " bytes; a record has exactly 575");
  }
  return record;
}

AtomicFile::AtomicFile(std::string path, const void* data, std::size_t size)
    : shown_(std::move(path)), target_(followed_path(shown_)) {
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists) check_replaceable(shown_, target_, existing);
  const auto fail = [this](const std::string& why) {
    return CliError(kExitCannotWrite, "cannot write '" + shown_ + "': " + why);
  };
  {
    // A signal comes before the file exists or after the handlers know it.
    const HeldStopSignals held;
    std::string pattern = temporary_pattern(target_);
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    file_ = ::mkostemp(buf.data(), O_CLOEXEC);
    if (file_ < 0) throw fail(folder_refusal(target_));
    temp_ = buf.data();
    remove_on_stop(temp_.c_str());
  }
  try {
    keep_owner_and_mode(descriptor(file_), shown_, target_, exists, existing);
    if (data != nullptr) write_at_start(data, size);
  } catch (...) {
    discard();
    throw;
  }
}

AtomicFile::~AtomicFile() {
  discard();
}

// A second call finds file_ at -1 and temp_ empty and does nothing, as does the call after a
// successful commit. After a failed commit temp_ is still set, so the file goes here.
void AtomicFile::discard() {
  if (file_ >= 0) ::close(descriptor(file_));
  file_ = -1;
  if (!temp_.empty()) {
    const HeldStopSignals held;
    ::unlink(temp_.c_str());
    forget_on_stop(temp_.c_str());
    temp_.clear();
  }
}

void AtomicFile::write_at_start(const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    // Each write names its offset, so a repeated call starts at 0 again whatever was written
    // before.
    const ssize_t n = ::pwrite(descriptor(file_), p + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written with some left would loop for ever, so it counts as a full disk.
    if (n <= 0) {
      throw CliError(kExitCannotWrite,
                     "cannot write '" + shown_ + "': " + (n < 0 ? system_error() : "no space"));
    }
    done += static_cast<std::size_t>(n);
  }
  // After 575 bytes, a second call with 100 would leave 475 old ones behind; the file is cut to
  // 100.
  if (size < written_ && ::ftruncate(descriptor(file_), static_cast<off_t>(size)) != 0) {
    throw CliError(kExitCannotWrite, "cannot write '" + shown_ + "': " + system_error());
  }
  written_ = size;
}

bool AtomicFile::commit(const void* data, std::size_t size, RecordLock* read) {
  write_at_start(data, size);
  const auto fail = [this] {
    return CliError(kExitCannotWrite, "cannot write '" + shown_ + "': " + system_error());
  };
  const int fd = descriptor(file_);
  file_ = -1;
  if (::fsync(fd) != 0) {
    const CliError error = fail();
    ::close(fd);
    throw error;
  }
  if (::close(fd) != 0) throw fail();
  // Another program's file is never replaced by an answer to what it no longer holds.
  if (read != nullptr && !read->unchanged()) {
    discard();
    return false;
  }
  {
    // The handlers forget the name in the same step as it goes.
    const HeldStopSignals held;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) throw fail();
    forget_on_stop(temp_.c_str());
    temp_.clear();
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) {
      // The record is already in place and the answer stands; only its durability is unsure.
      print_message(
          "warning: '" + shown_ +
          "' was written, but its folder could not be flushed to disk: " + system_error());
    }
    ::close(dir);
  }
  return true;
}

}  // namespace zortana::cli
