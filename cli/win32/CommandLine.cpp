#include "cli/CommandLine.h"

#include <windows.h>

#include "cli/CliError.h"
#include "cli/CommandLineWords.h"
#include "cli/win32/WideText.h"

namespace zortana::cli {

// The wide command line split by the system's rules (CommandLineWords.h); argv is the
// ANSI-code-page copy, which cannot hold every name, so it is not used.
std::vector<std::string> command_line(int, char**) {
  std::vector<std::string> args;
  for (const std::wstring& word : command_line_words(GetCommandLineW())) {
    auto arg = utf8_text(word);
    if (!arg) {
      throw CliError(kExitUsage, "argument " + std::to_string(args.size() + 1) +
                                     " is not valid Unicode (a lone UTF-16 surrogate)");
    }
    args.push_back(std::move(*arg));
  }
  return args;
}

std::optional<std::string> environment_value(const char* name) {
  const std::wstring wide_name = wide_text(name);
  const DWORD n = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(wide_name.c_str(), value.data(), n);
  if (got == 0 || got >= n) return std::nullopt;
  value.resize(got);
  return utf8_text(value);
}

}  // namespace zortana::cli
