/*
 * Refuses, by throwing CliError, a target that a rename could not or should not replace; a normal
 * return means that no check objected. check_replaceable tests the file type first and then runs
 * three helpers, and the first refusal ends the run, so their order decides which reason the user
 * sees. The helpers share no state: each asks the system about target, while shown appears only in
 * messages.
 */
#include "cli/posix/ReplaceRule.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/CliError.h"
#include "cli/posix/FileKind.h"

namespace zortana::cli {
namespace {

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void writable(const std::string& shown, const std::string& target, const struct stat& st) {
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    // errno is read before the message is built, since allocating its strings may change it.
    const bool read_only_system = errno == EROFS;
    throw CliError(kExitCannotWrite,
                   "cannot write '" + shown + "': " +
                       (read_only_system ? "read-only file system" : "the file is read-only"));
  }
  // Root may write anything; a file without any write bit is still meant as read-only.
  if (::geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    throw CliError(kExitCannotWrite, "cannot write '" + shown + "': the file is read-only");
  }
}

void not_locked(const std::string& shown, const std::string& target) {
  struct statx sx {};
  if (::statx(AT_FDCWD, target.c_str(), 0, STATX_BASIC_STATS, &sx) != 0) return;
  const auto has = [&sx](unsigned long long attribute) {
    // The mask tells whether the file system reports the attribute at all; without that bit it
    // counts as not set.
    return (sx.stx_attributes_mask & attribute) != 0 && (sx.stx_attributes & attribute) != 0;
  };
  if (has(STATX_ATTR_IMMUTABLE) || has(STATX_ATTR_APPEND)) {
    throw CliError(kExitCannotWrite,
                   "cannot write '" + shown + "': the file is immutable or append-only");
  }
  if (has(STATX_ATTR_MOUNT_ROOT)) {
    throw CliError(kExitCannotWrite,
                   "cannot write '" + shown + "': a mount point cannot be replaced");
  }
}

void sticky_rule(const std::string& shown, const std::string& target, const struct stat& st) {
  struct stat dir {};
  if (::stat(folder_of(target).c_str(), &dir) != 0) return;  // mkstemp there says why
  const uid_t me = ::geteuid();
  // With effective uid 1000, a file and a sticky folder both owned by 1001 are refused; owning
  // either one is enough.
  if ((dir.st_mode & S_ISVTX) != 0 && me != 0 && st.st_uid != me && dir.st_uid != me) {
    throw CliError(kExitCannotWrite, "cannot write '" + shown +
                                         "': the folder is sticky and the file belongs to "
                                         "another user, so it may not be replaced");
  }
}

}  // namespace

void check_replaceable(const std::string& shown, const std::string& target, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) {
    throw CliError(kExitCannotWrite,
                   "cannot write '" + shown + "': it is " + kind_name(st) + ", not a record file");
  }
  sticky_rule(shown, target, st);
  not_locked(shown, target);
  writable(shown, target, st);
}

}  // namespace zortana::cli
