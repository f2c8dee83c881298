#include "cli/posix/SymlinkRule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "cli/CliError.h"

namespace zortana::cli {
namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit before ELOOP

CliError refused(const std::string& path, const std::string& why) {
  return CliError(kExitCannotWrite, "cannot write '" + path + "': " + why);
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The leading slash is lost too, so the
// caller records it in Walk::absolute.
void split_into(std::deque<std::string>& parts, const std::string& path, bool in_front) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string::npos ? path.size() : slash;
    if (end > start) found.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (in_front) {
    parts.insert(parts.begin(), found.begin(), found.end());
  } else {
    parts.insert(parts.end(), found.begin(), found.end());
  }
}

// The way reached so far: real entries only, no symbolic link among them; a ".." stays
// in it for the kernel to resolve, as a name a link or a missing folder comes before
// would not go back by name.
struct Walk {
  bool absolute = false;
  std::vector<std::string> names;

  std::string path() const {
    std::string p = absolute ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) p += '/';
      p += names[i];
    }
    return p.empty() ? "." : p;
  }
  std::string with(const std::string& name) const {
    const std::string here = path();
    return here == "/" ? "/" + name : here == "." && !absolute ? name : here + "/" + name;
  }
};

// The protected-symlinks rule for a link in folder.
bool may_follow(const struct stat& link, const std::string& folder) {
  struct stat dir {};
  // A folder whose status is unknown cannot be checked, so its links are refused.
  if (::stat(folder.c_str(), &dir) != 0) return false;
  const bool sticky_world_writable = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !sticky_world_writable || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

}  // namespace

std::string followed_path(const std::string& path) {
  Walk walk;
  walk.absolute = !path.empty() && path[0] == '/';
  std::deque<std::string> rest;
  split_into(rest, path, false);
  int links = 0;
  while (!rest.empty()) {
    const std::string name = rest.front();
    rest.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      // Only a folder has a "..": "missing/.." and "file/.." fail as the kernel fails them.
      struct stat dir {};
      if (::stat(walk.path().c_str(), &dir) != 0) throw refused(path, std::strerror(errno));
      if (!S_ISDIR(dir.st_mode)) throw refused(path, std::strerror(ENOTDIR));
      walk.names.push_back(name);
      continue;
    }
    const std::string here = walk.with(name);
    struct stat st {};
    if (::lstat(here.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      // A real entry, or one not there yet: a later step (or the write) says what is wrong.
      walk.names.push_back(name);
      continue;
    }
    if (!may_follow(st, walk.path())) {
      throw refused(path, "the symbolic link '" + here +
                              "' is in a sticky world-writable folder and owned by another "
                              "user (protected-symlinks rule)");
    }
    if (++links > kMaxLinks) throw refused(path, std::strerror(ELOOP));
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(here.c_str(), buf, sizeof buf);
    if (n < 0) throw refused(path, std::strerror(errno));
    if (n == 0 || static_cast<std::size_t>(n) == sizeof buf) {
      throw refused(path, "the symbolic link '" + here + "' cannot be read");
    }
    const std::string to(buf, static_cast<std::size_t>(n));
    if (to[0] == '/') {
      walk.absolute = true;
      walk.names.clear();
    }
    split_into(rest, to, true);
  }
  return walk.path();
}

}  // namespace zortana::cli
