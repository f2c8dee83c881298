#pragma once
// Accessors over the host's 575 bytes of WK_ZORTANA. The view never copies,
// allocates or clears the record: every read and write goes to the host's bytes.

#include <cstdint>
#include <span>

#include "record/RecordLayout.h"

namespace zortana::record {

using RecordBytes = std::span<std::byte, kRecordLength>;
using ConstRecordBytes = std::span<const std::byte, kRecordLength>;

class ExchangeRecord {
 public:
  explicit ExchangeRecord(std::byte* bytes) : bytes_(bytes) {}

  // Signed 16-bit little-endian integer fields.
  std::int16_t integer(Field f) const;
  void set_integer(Field f, std::int16_t value);
  // ANSWER_TIMEOUT is written as an unsigned magnitude.
  std::uint16_t unsigned_integer(Field f) const;
  void set_unsigned_integer(Field f, std::uint16_t value);

  // Fixed-width Windows-1252 text, exactly as stored (trailing spaces included).
  std::span<const char> text(Field f) const;
  // A text is blank only when every byte is a space; a NUL is not a space.
  bool is_blank(Field f) const;
  // A one-character digit field counts by the low four bits of its byte.
  int digit(Field f) const;

  std::byte* data() const { return bytes_; }

 private:
  std::byte* bytes_;
};

bool is_blank(std::span<const char> text);

}  // namespace zortana::record
