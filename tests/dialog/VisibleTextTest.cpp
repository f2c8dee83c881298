// Record texts as drawn: Windows-1252 decoded, control characters as stand-ins.

#include <gtest/gtest.h>

#include "dialog/VisibleText.h"

namespace zortana::dialog {
namespace {

// Feeds visible_text single strings and compares the decoded UTF-32, covering accents, control
// characters, bytes that Windows-1252 leaves undefined, and empty input.
TEST(VisibleText, DecodesAndReplacesControls) {
  struct Case {
    std::string cp1252;
    std::u32string shown;
  };
  // Controls below 0x20 map to U+2400 plus the byte, so 0x1B gives U+241B; 0x7F gives U+2421.
  const Case cases[] = {
      {"Hola", U"Hola"},
      {"S\xED \x80 \x93"
       "x\x94",
       U"Sí € “x”"},
      {std::string("a\0b", 3), U"a\u2400b"},
      {"\x1b[2J", U"\u241b[2J"},
      {"l\xEDnea\r\n", U"línea\u240d\u240a"},
      {"\x7f", U"\u2421"},
      {"\x81\x8d\x8f\x90\x9d", U"\ufffd\ufffd\ufffd\ufffd\ufffd"},
      {"\xA0\xFF", U"\u00a0\u00ff"},
      {"", U""},
  };
  for (const Case& c : cases) EXPECT_EQ(visible_text(c.cp1252), c.shown) << c.cp1252;
}

}  // namespace
}  // namespace zortana::dialog
