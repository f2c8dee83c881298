// zortana.exe's reading of its own command line (cli/CommandLine.h) under Wine: each line
// of the table (tests/cli/CommandLineCases.h) is given to a copy of this program started
// with exactly that command line, which reads it as zortana.exe does and prints the
// words; the parent compares them with the table. The child also says whether reading
// its command line loaded SHELL32. Prints one line per failed check; the exit status is
// the number of failures.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "tests/cli/CommandLineCases.h"

namespace {

constexpr wchar_t kChildVariable[] = L"ZORTANA_ARGUMENT_WORDS_CHILD";

std::string hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (const char c : bytes) {
    std::snprintf(two, sizeof two, "%02X", unsigned(static_cast<unsigned char>(c)));
    out += two;
  }
  return out;
}

std::string utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The child: each word as "w HEX" (UTF-8 bytes in hex), then "shell32 0|1".
int child() {
  const std::vector<std::string> words = zortana::cli::command_line(0, nullptr);
  for (const std::string& w : words) std::printf("w %s\n", hex(w).c_str());
  std::printf("shell32 %d\n", GetModuleHandleW(L"shell32.dll") != nullptr ? 1 : 0);
  return 0;
}

// Runs this program with the command line `line`; its standard output.
std::string run_child(const std::wstring& program, std::wstring line) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (CreatePipe(&read, &write, &sa, 0) == FALSE) return "(no pipe)";
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = write;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  SetEnvironmentVariableW(kChildVariable, L"1");
  const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableW(kChildVariable, nullptr);
  CloseHandle(write);
  std::string out;
  if (started != FALSE) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) != FALSE && got > 0) {
      out.append(buffer, got);
    }
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  } else {
    out = "(not started)";
  }
  CloseHandle(read);
  return out;
}

std::string shown(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += "[" + w + "] ";
  return out;
}

}  // namespace

int main() {
  if (GetEnvironmentVariableW(kChildVariable, nullptr, 0) != 0) return child();
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  int failures = 0;
  for (const auto& c : zortana::testing::command_line_cases()) {
    const std::string out = run_child(self, std::wstring(c.line));
    std::vector<std::string> got_hex;
    bool shell32 = true;
    std::size_t at = 0;
    while (at < out.size()) {
      std::size_t end = out.find('\n', at);
      if (end == std::string::npos) end = out.size();
      std::string line = out.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("w ", 0) == 0) got_hex.push_back(line.substr(2));
      if (line == "shell32 0") shell32 = false;
      at = end + 1;
    }
    std::vector<std::string> want_hex;
    for (const std::wstring& w : c.words) want_hex.push_back(hex(utf8(w)));
    const std::string line = utf8(c.line);
    if (got_hex != want_hex) {
      ++failures;
      std::printf("FAIL %s: read as %s, wanted %s\n", line.c_str(), shown(got_hex).c_str(),
                  shown(want_hex).c_str());
    }
    if (shell32) {
      ++failures;
      std::printf("FAIL %s: SHELL32 loaded (or no answer: %s)\n", line.c_str(), out.c_str());
    }
  }
  std::printf("argument words: %d failure(s)\n", failures);
  return failures;
}
