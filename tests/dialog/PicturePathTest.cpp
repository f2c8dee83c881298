// Picture paths as the procedures name them, resolved against a base folder.

#include <gtest/gtest.h>

#include <string>

#include "dialog/PicturePath.h"

namespace zortana::dialog {
namespace {

TEST(PicturePath, ResolvesBackslashPathsAgainstTheBase) {
  struct Case {
    std::string relative;
    std::string expected;  // empty: not a relative path
  };
  const Case cases[] = {
      {"..\\Img\\Zor\\Stop.bmp", "/opt/z/Img/Zor/Stop.bmp"},
      {"..\\Img\\Zor\\Candado_User.bmp", "/opt/z/Img/Zor/Candado_User.bmp"},
      {".\\Img\\Zor\\Warning.bmp", "/opt/z/bin/Img/Zor/Warning.bmp"},
      {"Img/Zor\\\\Key.bmp", "/opt/z/bin/Img/Zor/Key.bmp"},
      {"..\\caf\xE9.bmp", "/opt/z/caf\xC3\xA9.bmp"},  // Windows-1252 to UTF-8
      {"", ""},
      {"\\Img\\Stop.bmp", ""},
      {"/etc/passwd", ""},
      {"C:\\Img\\Stop.bmp", ""},
      {"c:Stop.bmp", ""},
      {std::string("..\\Img\\a\0b.bmp", 14), ""},
  };
  for (const Case& c : cases) {
    const auto got = resolve_picture_path(c.relative, "/opt/z/bin");
    if (c.expected.empty()) {
      EXPECT_FALSE(got) << c.relative;
    } else {
      ASSERT_TRUE(got) << c.relative;
      EXPECT_EQ(got->string(), c.expected) << c.relative;
    }
  }
}

TEST(PicturePath, ProgramFolderHoldsThisTest) {
  EXPECT_TRUE(std::filesystem::exists(program_folder() / "dialog_rules_tests"));
}

}  // namespace
}  // namespace zortana::dialog
