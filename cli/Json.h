#pragma once
// The little JSON zortana writes: quoted strings with every control character escaped,
// C0, DEL and C1 alike, so the output cannot drive the terminal it is printed on.

#include <string>
#include <string_view>

namespace zortana::cli {

// A JSON string literal for UTF-8 text, quotes included.
std::string json_string(std::string_view utf8);

}  // namespace zortana::cli
