// A Windows command line read as CommandLineToArgvW reads it: the cases of its rules
// (backslashes before quotes, runs of quotes, the program name), shared with the check of
// zortana.exe's own reading under Wine.

#include "cli/CommandLineWords.h"

#include "tests/cli/CommandLineCases.h"

#include <gtest/gtest.h>

namespace zortana::cli {
namespace {

TEST(CommandLineWords, TheRuntimesRules) {
  for (const auto& c : zortana::testing::command_line_cases()) {
    EXPECT_EQ(command_line_words(c.line), c.words) << std::string(c.line.begin(), c.line.end());
  }
}

}  // namespace
}  // namespace zortana::cli
