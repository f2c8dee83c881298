#pragma once
// The members of IRecord, the dispatch interface of Zortana.Record, as one table: the
// type library maker (tools/typelib) declares them from it and the object answers them
// by it, so the two never disagree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "record/RecordLayout.h"
#include "zortana/mzor.h"

namespace zortana::runtime {

enum class RecordMemberKind {
  Text,     // a string, stored as Windows-1252 padded with spaces
  Integer,  // a signed 16-bit number
  Answer,   // a number the dialog writes: read-only
  Bytes,    // the whole record as an array of bytes
  Clear,    // the method that makes the record blank
};

struct RecordMember {
  std::int32_t id;
  RecordMemberKind kind;
  std::optional<record::Field> field;  // the field of a field's property
};

constexpr RecordMemberKind member_kind(record::Field f) {
  if (f == record::Field::ANSWER_BUTTON || f == record::Field::ANSWER_CHECK ||
      f == record::Field::ANSWER_TIMEOUT) {
    return RecordMemberKind::Answer;
  }
  const auto encoding = record::layout(f).encoding;
  // The one-character digit field CHECK_INITIAL is a one-character string.
  return encoding == record::Encoding::Text || encoding == record::Encoding::Digit
             ? RecordMemberKind::Text
             : RecordMemberKind::Integer;
}

inline constexpr std::size_t kRecordMemberCount = std::size_t(record::Field::Count) + 2;

constexpr std::array<RecordMember, kRecordMemberCount> make_record_members() {
  std::array<RecordMember, kRecordMemberCount> rows{};
  for (std::size_t i = 0; i < std::size_t(record::Field::Count); ++i) {
    const auto f = record::Field(i);
    rows[i] = {mzor::kDispRecordFirstField + std::int32_t(i), member_kind(f), f};
  }
  rows[kRecordMemberCount - 2] = {mzor::kDispRecordBytes, RecordMemberKind::Bytes, std::nullopt};
  rows[kRecordMemberCount - 1] = {mzor::kDispRecordClear, RecordMemberKind::Clear, std::nullopt};
  return rows;
}

// Every member in the order of the type library: the fields in record order, Bytes, Clear.
inline constexpr auto kRecordMembers = make_record_members();

inline constexpr const char* kRecordBytesName = "Bytes";
inline constexpr const char* kRecordClearName = "Clear";

// A member's name: the field's own (POS_X, TITLE ...), Bytes or Clear.
constexpr std::string_view record_member_name(const RecordMember& m) {
  if (m.field) return record::layout(*m.field).name;
  return m.kind == RecordMemberKind::Bytes ? kRecordBytesName : kRecordClearName;
}

// The member of a dispatch identifier, or null.
constexpr const RecordMember* record_member(std::int32_t id) {
  for (const auto& m : kRecordMembers) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

}  // namespace zortana::runtime
