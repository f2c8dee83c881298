// Which icon of the procedures' table a picture path names.

#include <gtest/gtest.h>

#include "dialog/IconChoice.h"
#include "dialog/IconTable.h"

namespace zortana::dialog {
namespace {

// The position returned is the index in kIconPaths, so two equal entries would fail here: one path
// cannot give two positions.
TEST(IconChoice, EveryTableEntryNamesItself) {
  for (std::size_t i = 0; i < kIconPaths.size(); ++i) {
    EXPECT_EQ(icon_position(kIconPaths[i]), i) << kIconPaths[i];
  }
}

TEST(IconChoice, FolderCaseAndSeparatorsDoNotMatter) {
  // The stem must match whole: "Stopp" does not pass for "Stop". An unknown or empty path gives
  // nullopt, which stays distinct from 0, the position of "Stop".
  const std::pair<const char*, std::optional<std::size_t>> cases[] = {
      {".\\Img\\Zor\\Warning.bmp", 4},     // the design picture
      {"../Img/Zor/candado_user.BMP", 7},  // '/' and another case
      {"Stop", 0},                         // no folder, no extension
      {"..\\Img\\Zor\\Nada.bmp   ", 8},    // padded
      {"otro.bmp", std::nullopt},
      {"..\\Img\\Zor\\Stopp.bmp", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(icon_position(path), expected) << path;
}

TEST(IconChoice, PictureStem) {
  // Only the last dot after the last separator starts the extension, so "x.tar.bmp" keeps "x.tar"
  // and the dot in folder "b.c" cuts nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"..\\Img\\Zor\\Candado_User.bmp", "Candado_User"},
      {"..\\Img\\Zor\\Nada.bmp        ", "Nada"},
      {"a/b.c/Otro", "Otro"},
      {"x.tar.bmp", "x.tar"},
      {"", ""},
  };
  for (const auto& [path, stem] : cases) EXPECT_EQ(picture_stem(path), stem) << path;
}

}  // namespace
}  // namespace zortana::dialog
