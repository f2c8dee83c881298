/*
 * Describes the record as constant tables and checks at compile time that the fields cover it
 * without gap or overlap. Code names a field by its Field value, and layout() turns that into a
 * row of kFields holding the offset, length and encoding. Resizing a field therefore moves the
 * offset of every later row, and kRecordLength with them.
 */
#pragma once
// Byte layout of the exchange record WK_ZORTANA: every field at its offset.

#include <array>
#include <cstddef>
#include <string_view>

namespace zortana::record {

inline constexpr std::size_t kRecordLength = 575;
inline constexpr std::string_view kRecordName = "WK_ZORTANA";

enum class Encoding { Integer, Unsigned, Text, Digit };

// The values count from 0 and serve as row numbers in kFields, so a new field goes at the same
// place in both lists. Count stays last because it sizes the table.
enum class Field {
  POS_X,
  POS_Y,
  POS_MODE,
  TITLE,
  LINE_1,
  LINE_2,
  LINE_3,
  LINE_4,
  CUSTOM_CAPTION_1,
  CUSTOM_CAPTION_2,
  CUSTOM_CAPTION_3,
  DEFAULT_BUTTON,
  BUTTON_SET,
  CHECK_CAPTION,
  CHECK_INITIAL,
  COUNTDOWN_SECONDS,
  ICON_INDEX,
  TIP_BT1,
  TIP_BT2,
  TIP_BT3,
  TIP_CHECK,
  SPARE_TEXT,
  SOUND_ON,
  SOUND_KIND,
  ANSWER_BUTTON,
  ANSWER_CHECK,
  ANSWER_TIMEOUT,
  Count
};

struct FieldLayout {
  std::string_view name;
  std::size_t offset;
  std::size_t length;
  Encoding encoding;
};

inline constexpr std::array<FieldLayout, std::size_t(Field::Count)> kFields{{
    {"POS_X", 0, 2, Encoding::Integer},
    {"POS_Y", 2, 2, Encoding::Integer},
    {"POS_MODE", 4, 2, Encoding::Integer},
    {"TITLE", 6, 50, Encoding::Text},
    {"LINE_1", 56, 50, Encoding::Text},
    {"LINE_2", 106, 50, Encoding::Text},
    {"LINE_3", 156, 50, Encoding::Text},
    {"LINE_4", 206, 50, Encoding::Text},
    {"CUSTOM_CAPTION_1", 256, 10, Encoding::Text},
    {"CUSTOM_CAPTION_2", 266, 10, Encoding::Text},
    {"CUSTOM_CAPTION_3", 276, 10, Encoding::Text},
    {"DEFAULT_BUTTON", 286, 2, Encoding::Integer},
    {"BUTTON_SET", 288, 2, Encoding::Integer},
    {"CHECK_CAPTION", 290, 20, Encoding::Text},
    {"CHECK_INITIAL", 310, 1, Encoding::Digit},
    {"COUNTDOWN_SECONDS", 311, 2, Encoding::Integer},
    {"ICON_INDEX", 313, 2, Encoding::Integer},
    {"TIP_BT1", 315, 50, Encoding::Text},
    {"TIP_BT2", 365, 50, Encoding::Text},
    {"TIP_BT3", 415, 50, Encoding::Text},
    {"TIP_CHECK", 465, 50, Encoding::Text},
    {"SPARE_TEXT", 515, 50, Encoding::Text},
    {"SOUND_ON", 565, 2, Encoding::Integer},
    {"SOUND_KIND", 567, 2, Encoding::Integer},
    {"ANSWER_BUTTON", 569, 2, Encoding::Integer},
    {"ANSWER_CHECK", 571, 2, Encoding::Integer},
    {"ANSWER_TIMEOUT", 573, 2, Encoding::Unsigned},
}};

// Field::Count is not a valid argument, as it would index one past the last row.
constexpr const FieldLayout& layout(Field f) {
  return kFields[std::size_t(f)];
}

// The declared groups; they have no effect on behaviour, but hosts name them.
struct GroupLayout {
  std::string_view name;
  std::size_t offset;
  std::size_t length;
};

// The groups don't cover the whole record: BUTTON_SET (288 to 289) and ICON_INDEX (313 to 314) lie
// outside them.
inline constexpr std::array<GroupLayout, 8> kGroups{{
    {"PLACEMENT", 0, 6},
    {"TEXTS", 6, 250},
    {"BUTTONS", 256, 32},
    {"CHECK_BOX", 290, 21},
    {"COUNTDOWN", 311, 2},
    {"TIPS", 315, 250},
    {"SOUND", 565, 4},
    {"ANSWER", 569, 6},
}};

// Every byte belongs to exactly one field, in record order.
constexpr bool fields_tile_record() {
  std::size_t next = 0;
  for (const auto& f : kFields) {
    // POS_MODE at 4 with length 2 makes next 6, which must be TITLE's offset. A row left out of
    // the table would be zero-filled and fail here too.
    if (f.offset != next) return false;
    next += f.length;
  }
  return next == kRecordLength;
}
static_assert(fields_tile_record());

}  // namespace zortana::record
