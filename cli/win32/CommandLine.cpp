#include "cli/CommandLine.h"

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include "cli/CliError.h"
#include "cli/win32/WideText.h"

namespace zortana::cli {

// The wide command line split by the system's rules; argv is the ANSI-code-page copy,
// which cannot hold every name, so it is not used.
std::vector<std::string> command_line(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) throw CliError(kExitInternal, "cannot read the command line");
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) {
    auto arg = utf8_text(wide[i]);
    if (!arg) {
      LocalFree(wide);
      throw CliError(kExitUsage, "argument " + std::to_string(i) +
                                     " is not valid Unicode (a lone UTF-16 surrogate)");
    }
    args.push_back(std::move(*arg));
  }
  LocalFree(wide);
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
