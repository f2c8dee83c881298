/*
 * Reads and writes fields in place at the offsets that layout() gives, so a change by the host or
 * by this class shows at once to the other.
 */
#include "record/ExchangeRecord.h"

#include <algorithm>

namespace zortana::record {

std::int16_t ExchangeRecord::integer(Field f) const {
  return static_cast<std::int16_t>(unsigned_integer(f));
}

void ExchangeRecord::set_integer(Field f, std::int16_t value) {
  set_unsigned_integer(f, static_cast<std::uint16_t>(value));
}

std::uint16_t ExchangeRecord::unsigned_integer(Field f) const {
  const std::byte* p = bytes_ + layout(f).offset;
  // The low byte comes first: bytes 0x2C 0x01 give 0x012C, 300. Going byte by byte also allows odd
  // offsets such as 311.
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                    (std::to_integer<unsigned>(p[1]) << 8));
}

void ExchangeRecord::set_unsigned_integer(Field f, std::uint16_t value) {
  std::byte* p = bytes_ + layout(f).offset;
  p[0] = std::byte(value & 0xFFu);
  p[1] = std::byte(value >> 8);
}

std::span<const char> ExchangeRecord::text(Field f) const {
  const auto& l = layout(f);
  return {reinterpret_cast<const char*>(bytes_ + l.offset), l.length};
}

bool ExchangeRecord::is_blank(Field f) const {
  return record::is_blank(text(f));
}

int ExchangeRecord::digit(Field f) const {
  // '1' (0x31) gives 1, and a space (0x20) gives 0.
  return std::to_integer<int>(bytes_[layout(f).offset]) & 0x0F;
}

// An empty span counts as blank.
bool is_blank(std::span<const char> text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace zortana::record
