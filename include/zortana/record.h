/* The exchange record WK_ZORTANA, as a host fills and reads it: every field with its
   offset and length, and helpers that set a text field from UTF-8 and read and write the
   integer fields. C99 and C++ (also inside an extern "C" block); header-only, so a host
   needs no library for it.

   The 575 bytes: integers are signed 16-bit little-endian (ANSWER_TIMEOUT unsigned);
   texts are fixed-width Windows-1252 padded with spaces; CHECK_INITIAL is one digit
   character, counted by the low four bits of its byte. A blank record has every text
   all spaces, every integer 0 and CHECK_INITIAL "0". */
#ifndef ZORTANA_RECORD_H
#define ZORTANA_RECORD_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#define ZORTANA_RECORD_NAME "WK_ZORTANA"
#define ZORTANA_RECORD_LENGTH 575

/* The fields in record order: X(NAME, OFFSET, LENGTH, ENCODING). The one table of this
   header; the build checks that it agrees with zortana's own layout. */
#define ZORTANA_RECORD_FIELDS(X)        \
  X(POS_X, 0, 2, INTEGER)               \
  X(POS_Y, 2, 2, INTEGER)               \
  X(POS_MODE, 4, 2, INTEGER)            \
  X(TITLE, 6, 50, TEXT)                 \
  X(LINE_1, 56, 50, TEXT)               \
  X(LINE_2, 106, 50, TEXT)              \
  X(LINE_3, 156, 50, TEXT)              \
  X(LINE_4, 206, 50, TEXT)              \
  X(CUSTOM_CAPTION_1, 256, 10, TEXT)    \
  X(CUSTOM_CAPTION_2, 266, 10, TEXT)    \
  X(CUSTOM_CAPTION_3, 276, 10, TEXT)    \
  X(DEFAULT_BUTTON, 286, 2, INTEGER)    \
  X(BUTTON_SET, 288, 2, INTEGER)        \
  X(CHECK_CAPTION, 290, 20, TEXT)       \
  X(CHECK_INITIAL, 310, 1, DIGIT)       \
  X(COUNTDOWN_SECONDS, 311, 2, INTEGER) \
  X(ICON_INDEX, 313, 2, INTEGER)        \
  X(TIP_BT1, 315, 50, TEXT)             \
  X(TIP_BT2, 365, 50, TEXT)             \
  X(TIP_BT3, 415, 50, TEXT)             \
  X(TIP_CHECK, 465, 50, TEXT)           \
  X(SPARE_TEXT, 515, 50, TEXT)          \
  X(SOUND_ON, 565, 2, INTEGER)          \
  X(SOUND_KIND, 567, 2, INTEGER)        \
  X(ANSWER_BUTTON, 569, 2, INTEGER)     \
  X(ANSWER_CHECK, 571, 2, INTEGER)      \
  X(ANSWER_TIMEOUT, 573, 2, UNSIGNED)

/* The longest text field. */
#define ZORTANA_TEXT_MAX 50

/* Casts that are clean in both languages (C++ builds warn on C-style casts). */
#ifdef __cplusplus
#define ZORTANA_CAST(type, value) static_cast<type>(value)
#define ZORTANA_POINTER_CAST(type, value) reinterpret_cast<type>(value)
extern "C" {
#else
#define ZORTANA_CAST(type, value) ((type)(value))
#define ZORTANA_POINTER_CAST(type, value) ((type)(value))
#endif

/* ZORTANA_FIELD_TITLE ... : the fields by name, in record order. */
typedef enum zortana_field {
#define ZORTANA_X_FIELD(name, offset, length, encoding) ZORTANA_FIELD_##name,
  ZORTANA_RECORD_FIELDS(ZORTANA_X_FIELD)
#undef ZORTANA_X_FIELD
      ZORTANA_FIELD_COUNT
} zortana_field;

/* ZORTANA_OFFSET_TITLE, ZORTANA_LENGTH_TITLE ... : byte positions as constants. */
enum {
#define ZORTANA_X_PLACE(name, offset, length, encoding) \
  ZORTANA_OFFSET_##name = offset, ZORTANA_LENGTH_##name = length,
  ZORTANA_RECORD_FIELDS(ZORTANA_X_PLACE)
#undef ZORTANA_X_PLACE
      ZORTANA_FIELD_PLACES_END
};

typedef enum zortana_encoding {
  ZORTANA_ENCODING_INTEGER,  /* signed 16-bit little-endian */
  ZORTANA_ENCODING_UNSIGNED, /* unsigned 16-bit little-endian */
  ZORTANA_ENCODING_TEXT,     /* Windows-1252, padded with spaces */
  ZORTANA_ENCODING_DIGIT     /* one character; its low four bits count */
} zortana_encoding;

typedef struct zortana_field_layout {
  const char* name;
  size_t offset;
  size_t length;
  zortana_encoding encoding;
} zortana_field_layout;

/* What the helpers return. */
enum {
  ZORTANA_RECORD_OK = 0,
  ZORTANA_RECORD_BAD_FIELD = -1,     /* no such field, or not of the kind the helper sets */
  ZORTANA_RECORD_TOO_LONG = -2,      /* more characters than the field holds */
  ZORTANA_RECORD_NOT_ENCODABLE = -3, /* a character Windows-1252 lacks */
  ZORTANA_RECORD_BAD_UTF8 = -4,      /* the text is not well-formed UTF-8 */
  ZORTANA_RECORD_OUT_OF_RANGE = -5,  /* a number the field cannot hold */
  ZORTANA_RECORD_NULL_ARGUMENT = -6  /* a null record, text or result pointer */
};

/* The layout of a field, or NULL for a value outside the enumeration. */
static inline const zortana_field_layout* zortana_field_layout_of(zortana_field field) {
  static const zortana_field_layout kLayouts[ZORTANA_FIELD_COUNT] = {
#define ZORTANA_X_LAYOUT(name, offset, length, encoding) \
  {#name, offset, length, ZORTANA_ENCODING_##encoding},
      ZORTANA_RECORD_FIELDS(ZORTANA_X_LAYOUT)
#undef ZORTANA_X_LAYOUT
  };
  if (ZORTANA_CAST(int, field) < 0 ||
      ZORTANA_CAST(int, field) >= ZORTANA_CAST(int, ZORTANA_FIELD_COUNT))
    return NULL;
  return &kLayouts[field];
}

/* Makes the record blank: texts all spaces, integers 0, CHECK_INITIAL "0". */
static inline void zortana_record_blank(unsigned char* record) {
  int f;
  memset(record, ' ', ZORTANA_RECORD_LENGTH);
  for (f = 0; f < ZORTANA_CAST(int, ZORTANA_FIELD_COUNT); ++f) {
    const zortana_field_layout* l = zortana_field_layout_of(ZORTANA_CAST(zortana_field, f));
    if (l->encoding == ZORTANA_ENCODING_INTEGER || l->encoding == ZORTANA_ENCODING_UNSIGNED)
      memset(record + l->offset, 0, l->length);
  }
  record[ZORTANA_OFFSET_CHECK_INITIAL] = '0';
}

/* The Windows-1252 byte for a code point, or -1 when the code page lacks it. Bytes 0x81,
   0x8D, 0x8F, 0x90 and 0x9D, unassigned, stand for the C1 controls of the same value. */
static inline int zortana_cp1252_from_unicode(uint32_t code_point) {
  static const uint16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, /* 80-87 */
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, /* 88-8F */
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, /* 90-97 */
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178  /* 98-9F */
  };
  int i;
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return ZORTANA_CAST(int, code_point);
  for (i = 0; i < 32; ++i) {
    if (kHigh[i] == code_point) return 0x80 + i;
  }
  return -1;
}

/* Decodes one UTF-8 sequence at text[0..size); its length, or 0 when malformed (overlong
   forms, surrogates and values past U+10FFFF included). */
static inline size_t zortana_utf8_decode(const unsigned char* text, size_t size,
                                         uint32_t* code_point) {
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  const unsigned char b0 = text[0];
  size_t len = b0 < 0x80           ? 1
               : (b0 >> 5) == 0x6  ? 2
               : (b0 >> 4) == 0xE  ? 3
               : (b0 >> 3) == 0x1E ? 4
                                   : 0;
  uint32_t v;
  size_t k;
  if (len == 0 || len > size) return 0;
  v = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
  for (k = 1; k < len; ++k) {
    if ((text[k] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (text[k] & 0x3Fu);
  }
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *code_point = v;
  return len;
}

/* Sets a text field from a NUL-terminated UTF-8 text: encoded to Windows-1252 and padded
   with spaces. On any error the field is left as it was. */
static inline int zortana_record_set_text(unsigned char* record, zortana_field field,
                                          const char* utf8) {
  const zortana_field_layout* l = zortana_field_layout_of(field);
  unsigned char encoded[ZORTANA_TEXT_MAX];
  const unsigned char* in = ZORTANA_POINTER_CAST(const unsigned char*, utf8);
  size_t size, at = 0, count = 0;
  if (record == NULL || utf8 == NULL) return ZORTANA_RECORD_NULL_ARGUMENT;
  if (l == NULL || l->encoding != ZORTANA_ENCODING_TEXT) return ZORTANA_RECORD_BAD_FIELD;
  size = strlen(utf8);
  while (at < size) {
    uint32_t cp = 0;
    const size_t len = zortana_utf8_decode(in + at, size - at, &cp);
    int encoded_char; /* not "byte": the Windows headers declare that type */
    if (len == 0) return ZORTANA_RECORD_BAD_UTF8;
    encoded_char = zortana_cp1252_from_unicode(cp);
    if (encoded_char < 0) return ZORTANA_RECORD_NOT_ENCODABLE;
    if (count == l->length) return ZORTANA_RECORD_TOO_LONG;
    encoded[count++] = ZORTANA_CAST(unsigned char, encoded_char);
    at += len;
  }
  memcpy(record + l->offset, encoded, count);
  memset(record + l->offset + count, ' ', l->length - count);
  return ZORTANA_RECORD_OK;
}

/* Reads an integer field (signed, unsigned or the check digit) into *value. */
static inline int zortana_record_get_int(const unsigned char* record, zortana_field field,
                                         long* value) {
  const zortana_field_layout* l = zortana_field_layout_of(field);
  unsigned bits;
  if (record == NULL || value == NULL) return ZORTANA_RECORD_NULL_ARGUMENT;
  if (l == NULL || l->encoding == ZORTANA_ENCODING_TEXT) return ZORTANA_RECORD_BAD_FIELD;
  if (l->encoding == ZORTANA_ENCODING_DIGIT) {
    *value = ZORTANA_CAST(long, record[l->offset] & 0x0Fu);
    return ZORTANA_RECORD_OK;
  }
  bits = ZORTANA_CAST(unsigned, record[l->offset]) |
         (ZORTANA_CAST(unsigned, record[l->offset + 1]) << 8);
  *value = ZORTANA_CAST(long, bits);
  if (l->encoding != ZORTANA_ENCODING_UNSIGNED && bits >= 0x8000u) *value -= 0x10000L;
  return ZORTANA_RECORD_OK;
}

/* Writes an integer field: -32768..32767 (ANSWER_TIMEOUT 0..65535; CHECK_INITIAL a digit
   0..9, stored as its character). Out of range, the field is left as it was. */
static inline int zortana_record_set_int(unsigned char* record, zortana_field field, long value) {
  const zortana_field_layout* l = zortana_field_layout_of(field);
  unsigned long bits;
  if (record == NULL) return ZORTANA_RECORD_NULL_ARGUMENT;
  if (l == NULL || l->encoding == ZORTANA_ENCODING_TEXT) return ZORTANA_RECORD_BAD_FIELD;
  if (l->encoding == ZORTANA_ENCODING_DIGIT) {
    if (value < 0 || value > 9) return ZORTANA_RECORD_OUT_OF_RANGE;
    record[l->offset] = ZORTANA_CAST(unsigned char, '0' + value);
    return ZORTANA_RECORD_OK;
  }
  if (l->encoding == ZORTANA_ENCODING_UNSIGNED ? (value < 0 || value > 65535)
                                               : (value < -32768 || value > 32767))
    return ZORTANA_RECORD_OUT_OF_RANGE;
  bits = ZORTANA_CAST(unsigned long, value < 0 ? value + 0x10000L : value);
  record[l->offset] = ZORTANA_CAST(unsigned char, bits & 0xFFu);
  record[l->offset + 1] = ZORTANA_CAST(unsigned char, (bits >> 8) & 0xFFu);
  return ZORTANA_RECORD_OK;
}

/* A one-line description of a helper's result, for a host's error message. */
static inline const char* zortana_record_error_text(int result) {
  switch (result) {
    case ZORTANA_RECORD_OK:
      return "ok";
    case ZORTANA_RECORD_BAD_FIELD:
      return "not a field of that kind";
    case ZORTANA_RECORD_TOO_LONG:
      return "the text is longer than the field";
    case ZORTANA_RECORD_NOT_ENCODABLE:
      return "a character has no Windows-1252 form";
    case ZORTANA_RECORD_BAD_UTF8:
      return "the text is not well-formed UTF-8";
    case ZORTANA_RECORD_OUT_OF_RANGE:
      return "the number does not fit the field";
    case ZORTANA_RECORD_NULL_ARGUMENT:
      return "a null pointer";
    default:
      return "unknown result";
  }
}

#ifdef __cplusplus
}  // extern "C"

// C++ linkage even when a host includes this header inside an extern "C" block.
extern "C++" {
#include <array>
#include <string>

namespace zortana {

// A whole record as a host keeps it: blank when made, shared by its data() and size().
class Record {
 public:
  Record() { zortana_record_blank(bytes_.data()); }

  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  static constexpr std::size_t size() { return ZORTANA_RECORD_LENGTH; }

  // ZORTANA_RECORD_OK or one of the errors above; the field is unchanged on error.
  int set_text(zortana_field field, const std::string& utf8) {
    if (utf8.find('\0') != std::string::npos) return ZORTANA_RECORD_BAD_UTF8;
    return zortana_record_set_text(data(), field, utf8.c_str());
  }
  int set_int(zortana_field field, long value) {
    return zortana_record_set_int(data(), field, value);
  }
  // The field's value; 0 for a text field.
  long integer(zortana_field field) const {
    long value = 0;
    return zortana_record_get_int(data(), field, &value) == ZORTANA_RECORD_OK ? value : 0;
  }

 private:
  std::array<unsigned char, ZORTANA_RECORD_LENGTH> bytes_{};
};

}  // namespace zortana
}  // extern "C++"
#endif

#endif
