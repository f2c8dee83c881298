// The installed header's field table (<zortana/record.h>) agrees with the record's
// layout row for row: same names, offsets, lengths and encodings, in the same order.

#include <string_view>

#include "record/RecordLayout.h"
#include "zortana/record.h"

namespace zortana::record {
namespace {

struct PublicRow {
  std::string_view name;
  std::size_t offset;
  std::size_t length;
  Encoding encoding;
};

constexpr Encoding kINTEGER = Encoding::Integer;
constexpr Encoding kUNSIGNED = Encoding::Unsigned;
constexpr Encoding kTEXT = Encoding::Text;
constexpr Encoding kDIGIT = Encoding::Digit;

constexpr PublicRow kPublicRows[] = {
#define ZORTANA_X_ROW(name, offset, length, encoding) {#name, offset, length, k##encoding},
    ZORTANA_RECORD_FIELDS(ZORTANA_X_ROW)
#undef ZORTANA_X_ROW
};

constexpr bool public_table_agrees() {
  if (std::size(kPublicRows) != kFields.size()) return false;
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const PublicRow& p = kPublicRows[i];
    const FieldLayout& f = kFields[i];
    if (p.name != f.name || p.offset != f.offset || p.length != f.length ||
        p.encoding != f.encoding)
      return false;
  }
  return true;
}

static_assert(public_table_agrees(), "zortana/record.h and RecordLayout.h disagree");
static_assert(ZORTANA_RECORD_LENGTH == kRecordLength);
static_assert(std::size_t(ZORTANA_FIELD_COUNT) == std::size_t(Field::Count));
static_assert(std::string_view(ZORTANA_RECORD_NAME) == kRecordName);

}  // namespace
}  // namespace zortana::record
