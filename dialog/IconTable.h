#pragma once
// The nine icon bitmaps by relative path, each entry exactly 27 characters: what the
// opening writes into the picture and what every window system recognises in it.

#include <array>
#include <string_view>

namespace zortana::dialog {

inline constexpr std::size_t kIconEntryLength = 27;

inline constexpr std::array<std::string_view, 9> kIconPaths{
    "..\\Img\\Zor\\Stop.bmp        ",  // 1
    "..\\Img\\Zor\\Error.bmp       ",  // 2
    "..\\Img\\Zor\\Ayuda.bmp       ",  // 3: help
    "..\\Img\\Zor\\Info.bmp        ",  // 4
    "..\\Img\\Zor\\Warning.bmp     ",  // 5
    "..\\Img\\Zor\\Inform.bmp      ",  // 6
    "..\\Img\\Zor\\Key.bmp         ",  // 7
    "..\\Img\\Zor\\Candado_User.bmp",  // 8: padlock with a user
    "..\\Img\\Zor\\Nada.bmp        ",  // 9: any other ICON_INDEX, the neutral bitmap
};

constexpr bool icon_entries_exact() {
  for (auto p : kIconPaths) {
    if (p.size() != kIconEntryLength) return false;
  }
  return true;
}
static_assert(icon_entries_exact());

// An icon's name: its entry's file name without folder, extension and padding ("Stop").
constexpr std::string_view icon_name(std::string_view entry) {
  const std::size_t slash = entry.find_last_of('\\');
  if (slash != std::string_view::npos) entry.remove_prefix(slash + 1);
  return entry.substr(0, entry.find('.'));
}
static_assert(icon_name(kIconPaths[0]) == "Stop");
static_assert(icon_name(kIconPaths[7]) == "Candado_User");

}  // namespace zortana::dialog
