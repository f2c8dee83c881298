/*
 * Reduces a picture path to its file name stem and compares that, ASCII case folded, with each
 * icon table entry's name in turn.
 */
#include "dialog/IconChoice.h"

#include "dialog/IconTable.h"

namespace zortana::dialog {
namespace {

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only A to Z are folded, whatever the locale; other bytes must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view picture_stem(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  // The folder goes before the dot search: in "..\Stop" the last dot belongs to the folder.
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  const std::size_t dot = path.find_last_of('.');
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

std::optional<std::size_t> icon_position(std::string_view picture_path) {
  const std::string_view stem = picture_stem(picture_path);
  for (std::size_t i = 0; i < kIconPaths.size(); ++i) {
    // The extension plays no part: "x/KEY.png" has the stem "KEY" and gives position 6.
    if (same_letters(stem, icon_name(kIconPaths[i]))) return i;
  }
  return std::nullopt;
}

}  // namespace zortana::dialog
