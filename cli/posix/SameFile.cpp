#include "cli/SameFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>

namespace zortana::cli {
namespace {

// A file by device and inode; for a name not there yet, its folder's and the name.
struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  std::optional<std::string> name;  // set when the file does not exist yet

  bool operator==(const Identity&) const = default;
};

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link that leads nowhere yet is followed to the name a write through it creates.
std::string dangling_end(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) break;
    const std::string to(buf, static_cast<std::size_t>(n));
    path = to[0] == '/' ? to : folder_of(path) + "/" + to;
  }
  return path;
}

std::optional<Identity> identity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return Identity{st.st_dev, st.st_ino, std::nullopt};
  const std::string end = dangling_end(path);
  if (::stat(folder_of(end).c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino, last_name(end)};
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  const auto ia = identity(a);
  const auto ib = identity(b);
  return ia && ib && *ia == *ib;
}

bool same_file(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const auto ip = identity(path);
  return ip && *ip == Identity{st.st_dev, st.st_ino, std::nullopt};
}

bool name_taken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace zortana::cli
