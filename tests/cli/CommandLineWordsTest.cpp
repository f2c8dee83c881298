// A Windows command line read as CommandLineToArgvW reads it: the cases of its rules
// (backslashes before quotes, runs of quotes, the program name).

#include "cli/CommandLineWords.h"

#include <gtest/gtest.h>

namespace zortana::cli {
namespace {

TEST(CommandLineWords, TheRuntimesRules) {
  struct Case {
    std::wstring_view line;
    std::vector<std::wstring> words;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    EXPECT_EQ(command_line_words(c.line), c.words) << std::string(c.line.begin(), c.line.end());
  }
}

}  // namespace
}  // namespace zortana::cli
