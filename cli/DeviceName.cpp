#include "cli/DeviceName.h"

#include <array>
#include <cstddef>

namespace zortana::cli {
namespace {

// The reserved stems; COM and LPT take one of kPortDigits after them.
constexpr std::array<std::string_view, 6> kPlainDevices = {"CON", "NUL",    "AUX",
                                                           "PRN", "CONIN$", "CONOUT$"};
constexpr std::array<std::string_view, 2> kPorts = {"COM", "LPT"};
// 0 to 9 and the superscripts one, two and three (UTF-8), as Windows reserves them.
constexpr std::array<std::string_view, 13> kPortDigits = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The last name of path: after its last separator, or after a drive's "X:".
std::string_view last_name(std::string_view path) {
  const auto slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) return path.substr(slash + 1);
  return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
}

// What Windows compares: the name up to its first dot or colon, spaces at the end dropped.
std::string_view stem(std::string_view name) {
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool reserved(std::string_view stem) {
  for (const auto device : kPlainDevices) {
    if (same_letters(stem, device)) return true;
  }
  for (const auto port : kPorts) {
    if (stem.size() <= port.size() || !same_letters(stem.substr(0, port.size()), port)) continue;
    for (const auto digit : kPortDigits) {
      if (stem.substr(port.size()) == digit) return true;
    }
  }
  return false;
}

}  // namespace

bool is_device_name(std::string_view path) {
  const bool device_namespace = path.size() >= 4 && (path[0] == '\\' || path[0] == '/') &&
                                (path[1] == '\\' || path[1] == '/') && path[2] == '.' &&
                                (path[3] == '\\' || path[3] == '/');
  return device_namespace || reserved(stem(last_name(path)));
}

}  // namespace zortana::cli
