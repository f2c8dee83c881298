// Picture paths as the procedures name them, resolved against a base folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

// Where the icons are found without --image-base: the build tree's Img/Zor and a prefix's
// share/zortana/Img/Zor, from the program's or the plugin's folder, wherever the tree lies;
// "..\Img\Zor\" against the base found reaches the icons.
TEST(PicturePath, IconsAreFoundAboveTheProgramOrLibrary) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("zortana-icons-" + std::to_string(getpid()));
  struct Case {
    const char* icons;  // the folder holding Img/Zor, under root
    const char* start;  // where the search starts, under root
    const char* found;  // the folder the icons resolve to, under root; empty: not found
  };
  const Case cases[] = {
      {"build", "build/cli", "build/Img/Zor"},
      {"prefix/share/zortana", "prefix/bin", "prefix/share/zortana/Img/Zor"},
      {"prefix/share/zortana", "prefix/lib/x86_64-linux-gnu/zortana",
       "prefix/share/zortana/Img/Zor"},
      {"prefix/share/zortana", "prefix/lib/x86_64-linux-gnu", "prefix/share/zortana/Img/Zor"},
      {"prefix/share/zortana", "prefix/lib/a/b/c", ""},  // more than three folders up
      {"elsewhere", "prefix/bin", ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root / c.icons / "Img" / "Zor");
    fs::create_directories(root / c.start);
    const auto base = image_base_above(root / c.start);
    if (*c.found == '\0') {
      EXPECT_FALSE(base) << c.start;
      continue;
    }
    ASSERT_TRUE(base) << c.start;
    const auto icon = resolve_picture_path("..\\Img\\Zor\\Stop.bmp", *base);
    ASSERT_TRUE(icon) << c.start;
    EXPECT_EQ(icon->string(), (root / c.found / "Stop.bmp").string()) << c.start;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace zortana::dialog
