// <zortana/record.h> against zortana's own record code: the blank record, every code
// point's Windows-1252 form, the text helper's errors (the field then unchanged), and
// the integer fields' ranges and byte order.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "record/BlankRecord.h"
#include "record/Cp1252.h"
#include "record/ExchangeRecord.h"
#include "zortana/record.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

TEST(RecordHeader, BlankRecordIsTheRecordsBlank) {
  zortana::Record header;
  const auto own = zortana::record::blank_record();
  EXPECT_EQ(std::memcmp(header.data(), own.data(), own.size()), 0);
}

// Walks all of Unicode except NUL and the surrogates, which are not characters. The header says
// "no such form" with -1 and the record code with an empty optional, so the comparison maps one to
// the other.
TEST(RecordHeader, EveryCodePointEncodesAsTheRecordCodeDoes) {
  for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const int header = zortana_cp1252_from_unicode(cp);
    const auto own = zortana::record::unicode_to_cp1252(cp);
    // An ASSERT, so the loop stops at the first difference instead of reporting up to a million of
    // them.
    ASSERT_EQ(header, own ? int(*own) : -1) << "U+" << std::hex << std::uint32_t(cp);
  }
}

// Each case starts from a record full of 'Q', calls set_text once, then looks at the field and at
// every byte around it.
TEST(RecordHeader, SetTextEncodesPadsAndRefusesWithTheFieldUnchanged) {
  struct Case {
    const char* what;
    zortana_field field;
    std::string text;
    int result;
    std::string stored;  // Windows-1252 before the padding, when stored
  };
  // LINE_4 holds exactly 50 bytes: this text fits with no padding, and one more character is too
  // long.
  const std::string fifty(50, 'x');
  // Length is measured after conversion: the ten accented letters of the CUSTOM_CAPTION_1 case
  // take 20 bytes in UTF-8 but 10 in the record, so they fit. Refused cases leave stored empty
  // because it is not used for them.
  const Case cases[] = {
      {"plain", ZORTANA_FIELD_TITLE, "Guardar", ZORTANA_RECORD_OK, "Guardar"},
      {"accents and euro", ZORTANA_FIELD_LINE_1, "¿Año? 5 €", ZORTANA_RECORD_OK,
       "\xbf"
       "A\xf1o? 5 \x80"},
      {"empty is all spaces", ZORTANA_FIELD_TIP_BT1, "", ZORTANA_RECORD_OK, ""},
      {"exactly full", ZORTANA_FIELD_LINE_4, fifty, ZORTANA_RECORD_OK, fifty},
      {"full in characters, longer in UTF-8", ZORTANA_FIELD_CUSTOM_CAPTION_1, "ñññññññññó",
       ZORTANA_RECORD_OK, std::string(9, '\xf1') + "\xf3"},
      {"one too many", ZORTANA_FIELD_LINE_4, fifty + "y", ZORTANA_RECORD_TOO_LONG, ""},
      {"caption of eleven", ZORTANA_FIELD_CUSTOM_CAPTION_2, "Descartarlo", ZORTANA_RECORD_TOO_LONG,
       ""},
      {"no Windows-1252 form", ZORTANA_FIELD_TITLE, "ok \u2713", ZORTANA_RECORD_NOT_ENCODABLE, ""},
      {"malformed UTF-8", ZORTANA_FIELD_TITLE, "a\xc3", ZORTANA_RECORD_BAD_UTF8, ""},
      {"overlong form", ZORTANA_FIELD_TITLE, "\xc0\xaf", ZORTANA_RECORD_BAD_UTF8, ""},
      {"a NUL inside", ZORTANA_FIELD_TITLE, std::string("a\0b", 3), ZORTANA_RECORD_BAD_UTF8, ""},
      {"an integer field", ZORTANA_FIELD_POS_X, "1", ZORTANA_RECORD_BAD_FIELD, ""},
      {"the check digit", ZORTANA_FIELD_CHECK_INITIAL, "1", ZORTANA_RECORD_BAD_FIELD, ""},
      {"no such field", ZORTANA_FIELD_COUNT, "x", ZORTANA_RECORD_BAD_FIELD, ""},
  };
  for (const Case& c : cases) {
    zortana::Record r;
    std::memset(r.data(), 'Q', r.size());  // any change shows
    EXPECT_EQ(r.set_text(c.field, c.text), c.result) << c.what;
    const zortana_field_layout* l = zortana_field_layout_of(c.field);
    // ZORTANA_FIELD_COUNT is one past the last field and has no layout, so only its result code
    // can be checked.
    if (l == nullptr) continue;
    const std::string field(reinterpret_cast<const char*>(r.data()) + l->offset, l->length);
    if (c.result == ZORTANA_RECORD_OK) {
      // The rest of the field must be spaces: "Guardar" is 7 bytes, followed by length minus 7
      // spaces.
      EXPECT_EQ(field, c.stored + std::string(l->length - c.stored.size(), ' ')) << c.what;
    } else {
      EXPECT_EQ(field, std::string(l->length, 'Q')) << c.what;
    }
    // Nothing outside the field is touched.
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (i < l->offset || i >= l->offset + l->length) {
        ASSERT_EQ(r.data()[i], 'Q') << c.what;
      }
    }
  }
}

// Goes both ways over the same bytes: the header writes and the record code reads, then the record
// code writes and the header reads.
TEST(RecordHeader, IntegersReadAndWriteAsTheRecordCodeDoes) {
  struct Case {
    zortana_field field;
    long value;
    int result;
  };
  // Covers both ends of each range and the first value beyond: -32768 to 32767 for signed fields,
  // 0 to 65535 for ANSWER_TIMEOUT, and a single digit for CHECK_INITIAL, where 10 is refused. 300
  // is 0x012C, whose two bytes differ, so a swapped order would show.
  const Case cases[] = {
      {ZORTANA_FIELD_POS_X, -32768, ZORTANA_RECORD_OK},
      {ZORTANA_FIELD_POS_Y, 32767, ZORTANA_RECORD_OK},
      {ZORTANA_FIELD_COUNTDOWN_SECONDS, 300, ZORTANA_RECORD_OK},
      {ZORTANA_FIELD_DEFAULT_BUTTON, -2, ZORTANA_RECORD_OK},
      {ZORTANA_FIELD_ANSWER_TIMEOUT, 65535, ZORTANA_RECORD_OK},
      {ZORTANA_FIELD_POS_X, 32768, ZORTANA_RECORD_OUT_OF_RANGE},
      {ZORTANA_FIELD_POS_X, -32769, ZORTANA_RECORD_OUT_OF_RANGE},
      {ZORTANA_FIELD_ANSWER_TIMEOUT, -1, ZORTANA_RECORD_OUT_OF_RANGE},
      {ZORTANA_FIELD_ANSWER_TIMEOUT, 65536, ZORTANA_RECORD_OUT_OF_RANGE},
      {ZORTANA_FIELD_CHECK_INITIAL, 1, ZORTANA_RECORD_OK},
      {ZORTANA_FIELD_CHECK_INITIAL, 10, ZORTANA_RECORD_OUT_OF_RANGE},
      {ZORTANA_FIELD_TITLE, 1, ZORTANA_RECORD_BAD_FIELD},
  };
  for (const Case& c : cases) {
    zortana::Record r;
    // Copied before the write, so a refused value can be shown to have changed no byte of the
    // record.
    const zortana::Record before = r;
    EXPECT_EQ(r.set_int(c.field, c.value), c.result) << int(c.field) << " " << c.value;
    if (c.result != ZORTANA_RECORD_OK) {
      EXPECT_EQ(std::memcmp(r.data(), before.data(), r.size()), 0) << int(c.field);
      continue;
    }
    EXPECT_EQ(r.integer(c.field), c.value);
    // Works directly on r's bytes, so it reads what set_int has just stored.
    ExchangeRecord own(reinterpret_cast<std::byte*>(r.data()));
    // The cast needs both enums to number the fields alike; a field added to one must take the
    // same place in the other.
    const Field f = Field(c.field);
    // The record code has one reader per encoding, so the header's layout decides which one to
    // call.
    switch (zortana_field_layout_of(c.field)->encoding) {
      case ZORTANA_ENCODING_INTEGER:
        EXPECT_EQ(own.integer(f), c.value);
        break;
      case ZORTANA_ENCODING_UNSIGNED:
        EXPECT_EQ(own.unsigned_integer(f), c.value);
        break;
      case ZORTANA_ENCODING_DIGIT:
        EXPECT_EQ(own.digit(f), c.value);
        break;
      // No accepted case names a text field, so coming here means the layout gives the wrong
      // encoding.
      case ZORTANA_ENCODING_TEXT:
        ADD_FAILURE();
        break;
    }
  }
  // Written by the record code, read by the header: little-endian, signed.
  zortana::Record r;
  ExchangeRecord own(reinterpret_cast<std::byte*>(r.data()));
  // -300 is 0xFED4 in 16 bits, so the first stored byte, checked below, is 0xD4.
  own.set_integer(Field::ANSWER_BUTTON, -300);
  // 40000 is above 32767; read as a signed field it would come back as -25536.
  own.set_unsigned_integer(Field::ANSWER_TIMEOUT, 40000);
  EXPECT_EQ(r.integer(ZORTANA_FIELD_ANSWER_BUTTON), -300);
  EXPECT_EQ(r.integer(ZORTANA_FIELD_ANSWER_TIMEOUT), 40000);
  EXPECT_EQ(r.data()[ZORTANA_OFFSET_ANSWER_BUTTON], 0xD4);
  // A marker value: it must still be 7 after the refused read.
  long value = 7;
  EXPECT_EQ(zortana_record_get_int(r.data(), ZORTANA_FIELD_TITLE, &value),
            ZORTANA_RECORD_BAD_FIELD);
  // The field is wrong here too, so this also fixes the order of the checks: the null argument is
  // reported before the bad field.
  EXPECT_EQ(zortana_record_get_int(r.data(), ZORTANA_FIELD_TITLE, nullptr),
            ZORTANA_RECORD_NULL_ARGUMENT);
  EXPECT_EQ(value, 7);
}

// A null record or a null text gives an error code instead of a crash.
TEST(RecordHeader, NullPointersAreRefused) {
  unsigned char bytes[ZORTANA_RECORD_LENGTH];
  EXPECT_EQ(zortana_record_set_text(nullptr, ZORTANA_FIELD_TITLE, "x"),
            ZORTANA_RECORD_NULL_ARGUMENT);
  EXPECT_EQ(zortana_record_set_text(bytes, ZORTANA_FIELD_TITLE, nullptr),
            ZORTANA_RECORD_NULL_ARGUMENT);
  EXPECT_EQ(zortana_record_set_int(nullptr, ZORTANA_FIELD_POS_X, 1), ZORTANA_RECORD_NULL_ARGUMENT);
}

}  // namespace
