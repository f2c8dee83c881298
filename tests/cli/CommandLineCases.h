#pragma once
// Windows command lines and the words a program must read from them (UTF-16): backslashes
// before quotes, quoted paths, runs of quotes, the program name. zortana.exe's own reading
// is checked against it under Wine (tests/module/win32/ArgumentWords.cpp).

#include <string>
#include <string_view>
#include <vector>

namespace zortana::testing {

struct CommandLineCase {
  std::wstring_view line;
  std::vector<std::wstring> words;  // after the program name
};

inline const std::vector<CommandLineCase>& command_line_cases() {
  static const std::vector<CommandLineCase> cases = {
      {LR"(z.exe a b  c)", {L"a", L"b", L"c"}},
      {L"z.exe\ta\t\tb", {L"a", L"b"}},
      {LR"(z.exe "abc" d e)", {L"abc", L"d", L"e"}},
      {LR"(z.exe a\\\b d"e f"g h)", {LR"(a\\\b)", L"de fg", L"h"}},
      {LR"(z.exe a\\\"b c d)", {LR"(a\"b)", L"c", L"d"}},
      {LR"(z.exe a\\\\"b c" d e)", {LR"(a\\b c)", L"d", L"e"}},
      // In a run of quotes every third is a literal one, and quoting ends with it.
      {LR"(z.exe a"b"" c d)", {LR"(ab")", L"c", L"d"}},
      {LR"(z.exe """a b""" c)", {LR"("a)", LR"(b")", L"c"}},
      {LR"(z.exe "" "a b" "")", {L"", L"a b", L""}},
      {LR"(z.exe --title "¿Sí?" --line1 "C:\dir\")",
       {L"--title", L"¿Sí?", L"--line1", LR"(C:\dir")"}},
      {LR"(z.exe "C:\dir\\" x)", {LR"(C:\dir\)", L"x"}},
      // The program name: quoted, it ends at its closing quote, backslashes and all.
      {LR"("C:\Program Files\z.exe" x)", {L"x"}},
      {LR"("C:\a\"b c)", {L"b", L"c"}},
      {LR"(z.exe)", {}},
      {LR"(z.exe   )", {}},
  };
  return cases;
}

}  // namespace zortana::testing
