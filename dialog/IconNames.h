#pragma once
// What each icon of the procedures' table shows, in words, for assistive technology on
// every window system. Spanish, as the form's own texts are.

#include <string>
#include <string_view>

namespace zortana::dialog {

// The name (UTF-8) of the picture a path names, by its file name ("..\Img\Zor\Ayuda.bmp"
// is "Pregunta"); a file the icon table does not hold is named by its file name stem. The
// neutral bitmap shows only the form's grey and has no name.
std::string icon_accessible_name_utf8(std::string_view picture_path);

}  // namespace zortana::dialog
