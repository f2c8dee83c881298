#pragma once
// Record texts as the terminal shows them: Windows-1252 decoded, and every control
// character replaced by a visible stand-in so no record can steer the terminal.

#include <functional>
#include <span>
#include <string>

namespace zortana::dialog::tty {

// Whether the terminal's encoding can show a code point.
using Showable = std::function<bool(char32_t)>;

// The characters to draw for a Windows-1252 text, one cell each. Bytes below 0x20
// (NUL included) become the control pictures U+2400 to U+241F and 0x7F becomes U+2421;
// the C1 controls that five unassigned bytes decode to become U+FFFD. Any character
// the terminal cannot show, stand-ins included, becomes '?'.
std::u32string visible_text(std::span<const char> cp1252, const Showable& showable);

}  // namespace zortana::dialog::tty
