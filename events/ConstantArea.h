#pragma once
// The module's constant area: a signature, the import table of runtime services,
// the descriptor of the exchange record, and the program descriptor.

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/ProcedureAbi.h"
#include "runtime/Services.h"

namespace zortana::events {

inline constexpr std::uint32_t kRecordNamePosition = 140;
inline constexpr std::size_t kRecordDescriptorPosition = kRecordNamePosition - 16;

struct ConstantArea {
  std::array<char, 4> signature;
  std::uint32_t reserved;
  runtime::ServiceTable imports;
  std::array<std::byte, kRecordDescriptorPosition - 8 - sizeof(runtime::ServiceTable)> filler;
  runtime::RecordDescriptor record;
};
// The descriptor names the position of its own name-length byte.
static_assert(offsetof(ConstantArea, record) + offsetof(runtime::RecordDescriptor, name_length) ==
              kRecordNamePosition);

const ConstantArea& constant_area();
const runtime::ProgramDescriptor& program_descriptor();

}  // namespace zortana::events
