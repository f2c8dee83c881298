#pragma once
// What the process was started with, as UTF-8: its arguments and its environment. On
// Windows both come from the wide (UTF-16) forms, so any file name or text reaches zortana
// whatever the system's code page. One implementation per platform: cli/posix/, cli/win32/.

#include <optional>
#include <string>
#include <vector>

namespace zortana::cli {

// The arguments after the program name. CliError 64 for an argument that has no UTF-8
// form (on Windows, a lone UTF-16 surrogate).
std::vector<std::string> command_line(int argc, char** argv);

// The value of an environment variable; nothing when it is not set (or not UTF-8-able).
std::optional<std::string> environment_value(const char* name);

}  // namespace zortana::cli
