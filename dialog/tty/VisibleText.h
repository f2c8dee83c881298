#pragma once
// Record texts as the terminal shows them: the visible text every window system draws
// (dialog/VisibleText.h), with what the terminal's encoding cannot show as '?'.

#include <functional>
#include <string>
#include <string_view>

namespace zortana::dialog::tty {

// Whether the terminal's encoding can show a code point.
using Showable = std::function<bool(char32_t)>;

// The characters to draw for a Windows-1252 text, one cell each; any character the
// terminal cannot show, control stand-ins included, becomes '?'.
std::u32string visible_text(std::string_view cp1252, const Showable& showable);

}  // namespace zortana::dialog::tty
