#pragma once
// Which of the nine icons (dialog/IconTable.h) a picture path names,
// so window systems keep per-icon data in tables in the same order, never a list of
// names of their own.

#include <cstddef>
#include <optional>
#include <string_view>

namespace zortana::dialog {

// The position in the icon table of the icon whose file the path names ('\' or '/'
// separate; folder, letter case and trailing spaces do not matter), or nothing.
std::optional<std::size_t> icon_position(std::string_view picture_path);

// The file name stem of a picture path: after the last '\' or '/', trailing spaces
// dropped, before the last '.'.
std::string_view picture_stem(std::string_view picture_path);

}  // namespace zortana::dialog
