#include "dialog/PicturePath.h"

#include <string>
#include <system_error>

#include "record/Cp1252.h"

namespace zortana::dialog {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool has_drive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::optional<std::filesystem::path> resolve_picture_path(std::string_view relative_cp1252,
                                                          const std::filesystem::path& base) {
  const std::string_view p = relative_cp1252;
  if (p.empty() || is_separator(p.front()) || has_drive(p) ||
      p.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path out = base;
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = start;
    while (end < p.size() && !is_separator(p[end])) ++end;
    if (end > start) {
      // As UTF-8 whatever the platform: a narrow string would be the ANSI code page on Windows.
      const std::string part = record::cp1252_to_utf8(p.substr(start, end - start));
      out /= std::filesystem::path(std::u8string(part.begin(), part.end()));
    }
    start = end + 1;
  }
  return out.lexically_normal();
}

std::filesystem::path program_folder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

}  // namespace zortana::dialog
