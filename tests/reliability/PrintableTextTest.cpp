// The one function every error line of zortana goes through: what can move the cursor,
// start an escape sequence or break the line is shown escaped; printable UTF-8 is kept.

#include <gtest/gtest.h>

#include <string>

#include "cli/PrintableText.h"

namespace {

using zortana::cli::printable_text;

struct Case {
  std::string text;
  std::string shown;
};

const Case kCases[] = {
    {"plain text", "plain text"},
    {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80"},
    {"\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},  // U+00A0 and U+00BF are printable
    // C0 controls and DEL.
    {"a\nb", "a\\nb"},
    {"a\rb\tc", "a\\rb\\tc"},
    {"\x1b[2J", "\\e[2J"},
    {std::string("a\0b", 3), "a\\x00b"},
    {"\x01\x07\x1f", "\\x01\\x07\\x1f"},
    {"\x7f", "\\x7f"},
    // C1 controls, as UTF-8 (the bytes of the form) and as raw bytes.
    {"\xc2\x9b"
     "2J",
     "\\xc2\\x9b2J"},
    {"\xc2\x80\xc2\x85\xc2\x9f", "\\xc2\\x80\\xc2\\x85\\xc2\\x9f"},
    {"\x9b"
     "2J",
     "\\x9b2J"},
    {"\x80", "\\x80"},
    // Bytes that are not valid UTF-8.
    {"\xc0\x80", "\\xc0\\x80"},                    // overlong NUL
    {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},           // overlong
    {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
    {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
    {"\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
    {"\xe2\x9c", "\\xe2\\x9c"},  // cut at the end
    {"\xe2\x9c"
     "a",
     "\\xe2\\x9ca"},  // cut by an ASCII byte
    {"\xff\xfe", "\\xff\\xfe"},
    {"\xc3", "\\xc3"},
    // The escapes' own backslash is left as it is.
    {"C:\\dir", "C:\\dir"},
};

TEST(PrintableText, ControlsAndInvalidBytesEscapedPrintableKept) {
  for (const auto& c : kCases) {
    EXPECT_EQ(printable_text(c.text), c.shown) << "text '" << c.shown << "'";
  }
}

TEST(PrintableText, WhatItShowsNeedsNoMoreEscaping) {
  // Every byte alone, after a lead byte of two, three and four bytes, and the C1 block:
  // the result holds only printable valid UTF-8, so showing it again changes nothing.
  for (int b = 0; b < 256; ++b) {
    for (const std::string lead : {"", "\xc2", "\xe2\x9c", "\xf0\x9f\x98"}) {
      const std::string shown = printable_text(lead + char(b));
      EXPECT_EQ(printable_text(shown), shown) << "byte " << b << " after " << lead.size();
      EXPECT_EQ(shown.find('\n'), std::string::npos) << "byte " << b;
    }
  }
}

}  // namespace
