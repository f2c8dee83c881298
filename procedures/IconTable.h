#pragma once
// The nine icon bitmaps by relative path, each entry exactly 27 characters.

#include <array>
#include <string_view>

namespace zortana::procedures {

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

}  // namespace zortana::procedures
