/*
 * Fills a record field by field with the blank of its encoding: spaces for Text, the character '0'
 * for Digit, zero bytes otherwise.
 */
#include "record/BlankRecord.h"

#include <algorithm>

namespace zortana::record {

void fill_blank(std::span<std::byte, kRecordLength> bytes) {
  for (const auto& f : kFields) {
    const std::byte fill = f.encoding == Encoding::Text    ? std::byte{' '}
                           : f.encoding == Encoding::Digit ? std::byte{'0'}
                                                           : std::byte{0};
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(f.offset), f.length, fill);
  }
}

RecordBuffer blank_record() {
  // Zeroed first because fill_blank writes only the bytes that kFields covers.
  RecordBuffer r{};
  fill_blank(r);
  return r;
}

}  // namespace zortana::record
