#pragma once
// Record texts as every window system draws them: Windows-1252 decoded, every control
// character replaced by its visible stand-in (ControlStandIn.h).

#include <string>
#include <string_view>

namespace zortana::dialog {

// One character per byte of the Windows-1252 text.
std::u32string visible_text(std::string_view cp1252);
// The same characters as UTF-8, for text output (the CLI's picture of the form).
std::string visible_utf8(std::string_view cp1252);

}  // namespace zortana::dialog
