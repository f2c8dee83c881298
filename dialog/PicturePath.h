#pragma once
// Resolves a picture path as the procedures name it ("..\Img\Zor\Stop.bmp": Windows-1252,
// backslashes as separators, relative) against a base folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zortana::dialog {

// The file the relative path names under base, or nothing when the path cannot be a
// relative one: empty, rooted ("\x", "/x"), with a drive ("C:x") or holding a NUL.
// Both '\' and '/' separate; "." and ".." are resolved lexically.
std::optional<std::filesystem::path> resolve_picture_path(std::string_view relative_cp1252,
                                                          const std::filesystem::path& base);

// The folder of the running program, or the current folder when it cannot be found.
std::filesystem::path program_folder();

// The base the icons' "..\Img\Zor\" names resolve against when none is given: a folder
// beside the nearest Img/Zor (the build tree's) or share/zortana/Img/Zor (an install
// prefix's), looked for from the folder of the binary holding this code (the program, the
// plugin or the module) and then from the program's, up to four levels up. The program's
// folder when neither is found (the icons are then reported missing).
std::filesystem::path default_image_base();

// The search of default_image_base from one folder: the base beside the first
// share/zortana/Img/Zor or Img/Zor found in start or up to three folders above it.
std::optional<std::filesystem::path> image_base_above(std::filesystem::path start);

}  // namespace zortana::dialog
