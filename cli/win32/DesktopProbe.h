#pragma once
// Whether the native window can be shown to someone here, asked before the dialog opens:
// a window that nobody can see (a service's window station, or Wine without a display)
// would wait for an answer nobody can give.

#include <optional>
#include <string>

namespace zortana::cli {

// Nothing when a window can be made and seen; otherwise why not, in a few words.
std::optional<std::string> win32_desktop_problem();

}  // namespace zortana::cli
