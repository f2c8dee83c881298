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

}  // namespace zortana::dialog
