/*
 * Checks the record code by itself, without a form or the runtime. A plain byte buffer is read and
 * written through ExchangeRecord and compared with fixed offsets and byte values, so a change of
 * layout shows here first. The later tests take the text side: conversion between code page 1252
 * and UTF-8, and the removal of trailing spaces.
 */
#include <gtest/gtest.h>

#include "record/BlankRecord.h"
#include "record/Cp1252.h"
#include "record/ExchangeRecord.h"

namespace zortana::record {
namespace {

// The fields are packed without padding: the single byte at 310 puts the integers after it at odd
// offsets. Each field starts where the one before it ends, as LINE_4 at 206 with 50 bytes leads to
// 256.
TEST(RecordLayout, FieldsAtTheirOffsets) {
  struct Case {
    Field field;
    std::size_t offset, length;
  };
  const Case cases[] = {
      {Field::POS_X, 0, 2},
      {Field::POS_MODE, 4, 2},
      {Field::TITLE, 6, 50},
      {Field::LINE_4, 206, 50},
      {Field::CUSTOM_CAPTION_1, 256, 10},
      {Field::CUSTOM_CAPTION_3, 276, 10},
      {Field::DEFAULT_BUTTON, 286, 2},
      {Field::BUTTON_SET, 288, 2},
      {Field::CHECK_CAPTION, 290, 20},
      {Field::CHECK_INITIAL, 310, 1},
      {Field::COUNTDOWN_SECONDS, 311, 2},
      {Field::ICON_INDEX, 313, 2},
      {Field::TIP_BT1, 315, 50},
      {Field::TIP_CHECK, 465, 50},
      {Field::SPARE_TEXT, 515, 50},
      {Field::SOUND_ON, 565, 2},
      {Field::SOUND_KIND, 567, 2},
      {Field::ANSWER_BUTTON, 569, 2},
      {Field::ANSWER_CHECK, 571, 2},
      {Field::ANSWER_TIMEOUT, 573, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout(c.field).offset, c.offset) << layout(c.field).name;
    EXPECT_EQ(layout(c.field).length, c.length) << layout(c.field).name;
  }
  // Every group is exactly the run of its fields.
  for (const auto& g : kGroups) {
    std::size_t covered = 0;
    for (const auto& f : kFields) {
      // A field belongs to the group in which it starts, so a gap inside a group makes the sum
      // fall short.
      if (f.offset >= g.offset && f.offset < g.offset + g.length) covered += f.length;
    }
    EXPECT_EQ(covered, g.length) << g.name;
  }
}

TEST(RecordLayout, IntegersAreSignedLittleEndianAndTheTimeoutUnsigned) {
  RecordBuffer b{};
  ExchangeRecord r(b.data());
  r.set_integer(Field::POS_X, -2);
  EXPECT_EQ(b[0], std::byte{0xFE});
  EXPECT_EQ(b[1], std::byte{0xFF});
  r.set_integer(Field::POS_Y, 0x1234);
  EXPECT_EQ(b[2], std::byte{0x34});
  EXPECT_EQ(b[3], std::byte{0x12});
  // The same two bytes, 0x8000, read as 32768 or -32768 depending on the accessor.
  b[573] = std::byte{0x00};
  b[574] = std::byte{0x80};
  EXPECT_EQ(r.unsigned_integer(Field::ANSWER_TIMEOUT), 32768);
  EXPECT_EQ(r.integer(Field::ANSWER_TIMEOUT), -32768);
}

// A blank record has spaces in its text but binary 0 in its integers and the character '0' at byte
// 310.
TEST(RecordLayout, BlankRuleAndDigitRule) {
  RecordBuffer b = blank_record();
  ExchangeRecord r(b.data());
  EXPECT_TRUE(r.is_blank(Field::TITLE));
  EXPECT_EQ(r.integer(Field::BUTTON_SET), 0);
  EXPECT_EQ(b[310], std::byte{'0'});
  // The title starts at 6 and has 50 bytes, so this is its last one.
  b[6 + 49] = std::byte{0};  // a NUL is not a space
  EXPECT_FALSE(r.is_blank(Field::TITLE));
  // The values match the low four bits of the byte: 'S' is 0x53 and gives 3, 'P' is 0x50 and gives
  // 0.
  const std::pair<char, int> digits[] = {{'0', 0}, {'1', 1}, {'9', 9}, {' ', 0}, {'\0', 0},
                                         {'A', 1}, {'S', 3}, {'P', 0}, {'p', 0}};
  for (auto [byte, value] : digits) {
    b[310] = std::byte(static_cast<unsigned char>(byte));
    EXPECT_EQ(r.digit(Field::CHECK_INITIAL), value) << int(byte);
  }
}

// The loop includes the few bytes to which code page 1252 assigns no character; they must survive
// the trip as well.
TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const std::string utf8 = cp1252_to_utf8(std::span<const char>(&c, 1));
    const auto back = utf8_to_cp1252(utf8);
    ASSERT_TRUE(back.ok) << byte;
    EXPECT_EQ(back.bytes, std::string(1, c)) << byte;
  }
  EXPECT_EQ(cp1252_to_utf8(std::string_view("\x80\x9F\xED")), "\u20AC\u0178\u00ED");
}

// The refused character comes back whole, as its UTF-8 bytes.
TEST(Cp1252, RefusesWhatTheCodePageLacks) {
  const auto r = utf8_to_cp1252("ok \u4E2D");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.bad_character, "\u4E2D");
  EXPECT_FALSE(utf8_to_cp1252("\xC3").ok);  // cut sequence
}

}  // namespace
}  // namespace zortana::record

namespace zortana::record {
namespace {

// Only spaces are trimmed: a trailing NUL stays, and so do leading spaces. An area of spaces alone
// becomes empty.
TEST(TrimTrailingSpaces, KeepsEverythingUpToTheLastNonSpace) {
  std::string area(8192, ' ');
  area.replace(0, 3, "a b");
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"        ", ""},
      {"a", "a"},
      {"a ", "a"},
      {" a", " a"},
      {std::string("x\0", 2), std::string("x\0", 2)},
      {"abcdefgh        ", "abcdefgh"},
      {area, "a b"},
      {std::string(8191, ' ') + "z", std::string(8191, ' ') + "z"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(trim_trailing_spaces(in), out) << in.size();
}

}  // namespace
}  // namespace zortana::record
