#pragma once
// UTF-8, zortana's text inside, and UTF-16, the text of the wide Windows functions.

#include <optional>
#include <string>
#include <string_view>

namespace zortana::cli {

// The UTF-16 form of UTF-8 text; a byte that is not UTF-8 becomes U+FFFD.
std::wstring wide_text(std::string_view utf8);
// The UTF-8 form of UTF-16 text; nothing when it holds a lone surrogate.
std::optional<std::string> utf8_text(std::wstring_view utf16);
// The system's message for a Windows error code, one line without the final stop.
std::string system_message(unsigned long error);

}  // namespace zortana::cli
