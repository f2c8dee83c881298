#pragma once
// Types shared by the dialog's procedures and the procedure runtime: activation
// records, the delivery frame header, the static area header, and the descriptors
// the module hands to the runtime.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialog/ObjectTable.h"

namespace zortana::runtime {

inline constexpr std::int32_t kRaiseFailure = 16;
inline constexpr std::int32_t kRefuseReentry = 32;
inline constexpr std::int32_t kStatusOk = 0;
inline constexpr std::int32_t kStatusRefused = std::int32_t(0x80020003u);  // member not found

inline constexpr std::uint32_t kRunning = 0x80;
inline constexpr std::uint32_t kRouting = 0x40;

struct StatementPosition {
  std::uint32_t zero = 0;
  std::uint32_t number = 0;
};

// One procedure's bookkeeping within one delivery.
struct ActivationRecord {
  std::uint32_t flags = 0;         // low byte: kRunning, and kRouting on the dispatcher's
  std::uint32_t return_point = 0;  // statement of the call that started the procedure
  ActivationRecord* previous = nullptr;
  std::int32_t last_result = 0;
  std::uint8_t failure_mark = 0;  // set by the runtime when an operation was refused
  StatementPosition position;
};

struct EntryArguments {
  dialog::ObjectRef const* objects = nullptr;
  const std::int32_t* control_id = nullptr;
  const std::int32_t* event_id = nullptr;
  void* arg4 = nullptr;
  void* arg5 = nullptr;
};

// The start of every delivery frame, as the runtime sees it.
struct FrameHeader {
  std::uint8_t token = 0;
  EntryArguments args;
  ActivationRecord* current = nullptr;
};

// The runtime's per-program bookkeeping, kept in the module's static area.
struct ControlBlock {
  std::uint32_t deliveries = 0;
  std::uint32_t depth = 0;
  std::uint32_t reserved[2] = {};
};

// The part of the module's static area that the runtime knows.
struct StaticAreaHeader {
  ControlBlock control_block;
  std::uint8_t initialised_mark = 0;  // 0 after loading, 4 after the first delivery
  std::uint8_t active_mark = 0;       // bit 0x80 while a delivery is in progress
  alignas(8) std::byte* record_address = nullptr;
  std::int32_t return_code = 0;
};
inline constexpr std::uint32_t kRecordAddressPosition = 24;
static_assert(offsetof(StaticAreaHeader, record_address) == kRecordAddressPosition);

// Description of the one external record the module binds by name.
struct RecordDescriptor {
  std::uint32_t count;
  std::uint32_t address_position;  // of the record address in the static area
  std::uint32_t name_position;     // of name_length in the constant area
  std::uint32_t length;
  std::uint8_t name_length;
  std::array<char, 10> name;
  std::uint8_t end;

  std::string_view name_view() const { return {name.data(), name_length}; }
};

class ProcedureNames {
 public:
  virtual ~ProcedureNames() = default;
  // Name of the procedure that owns the record within the frame.
  virtual std::string_view name_of(const FrameHeader& frame,
                                   const ActivationRecord& record) const = 0;
  // Name of the procedure started by the call whose return point this is.
  virtual std::string_view name_at_return_point(std::uint32_t return_point) const = 0;
};

// What the runtime learns about the program at the start of a delivery.
struct ProgramDescriptor {
  std::string_view name;
  std::size_t frame_size;
  ActivationRecord* FrameHeader::*current_link;
  const ProcedureNames* names;
};

}  // namespace zortana::runtime
