#pragma once
// Record texts as the native window is given them: UTF-16 for the W functions, decoded
// from Windows-1252 by the shared table whatever the system's ANSI code page, with the
// shared stand-ins for control characters (dialog/VisibleText.h).

#include <string>
#include <string_view>

namespace zortana::dialog {

std::wstring wide_text(std::string_view cp1252);

}  // namespace zortana::dialog
