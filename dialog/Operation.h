/*
 * Describes in one compile-time table what each control operation looks like as a call and which
 * kinds of control accept it. An incoming call is matched on descriptor, call kind and control
 * kind to find its operation; the row then tells the runtime which result and argument types to
 * demand. Going the other way, info and descriptor index the table by the enum value, so rows and
 * enumerators must stay in the same order.
 */
#pragma once
// The control operations: identifiers, markers, call kinds and argument types as
// the form runtime receives them through InvokeById, plus the two check box calls.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialog/FormDesign.h"

namespace zortana::dialog {

// The values are indexes into kOperations, so a new operation needs its row at the same position.
enum class Operation : std::uint8_t {
  Caption,
  ForeColor,
  Refresh,
  Visible,
  SetFocus,
  TipText,
  TimerEnabled,
  PictureFile,
  ImageOption,
  StartPosition,
  FormLeft,
  FormTop,
  SoundAlert,
  SettleForm,
  Deactivate,
  CheckValueGet,
  CheckValueSet,
  // Not an operation but the number of them, which sizes the table; it has no row and must not be
  // passed to info.
  Count
};

// The kind argument of InvokeById; the check box calls have entries of their own.
enum class InvokeKind : std::int32_t { Call = 1, Set = 4, Read = -1, Write = -2 };

inline constexpr std::int32_t kResultNone = 0;
// With this result type the runtime writes a 16-bit true word through the result pointer, if there
// is one, when the operation succeeds.
inline constexpr std::int32_t kResultBooleanByRef = 0x400b;

// The values are compared directly with the argument type word of the call, so they are part of
// the calling contract and cannot be renumbered.
enum class ArgType : std::int32_t {
  None = 0,
  Text = 0x2014008,
  Boolean = 0x201400b,
  Integer = 0x2014003,
  // Decoded exactly like Integer, but a distinct type word: a call that passes Integer where a row
  // asks for this one is refused.
  SoundInteger = 0x3014003,
  CheckState = -1,  // the 16-bit word of CheckGetValue and CheckSetValue
};

// The first two words of an operation descriptor.
struct OperationDescriptor {
  // Identifier and marker must both match for a row to be found.
  std::int32_t identifier;
  std::int32_t marker;
};

// Gives each kind one bit: Form is 0x01, Label 0x08, CheckBox 0x40. The result is 8 bits wide, so
// kinds numbered above 7 would silently become 0 and apply to nothing.
constexpr std::uint8_t kind_bit(ControlKind k) {
  return std::uint8_t(1u << unsigned(k));
}

// Serves both as search key (descriptor, kind, applies_to) and as the signature the runtime checks
// a call against (result_type, arg).
struct OperationInfo {
  Operation op;
  std::string_view name;
  OperationDescriptor descriptor;
  InvokeKind kind;
  std::int32_t result_type;
  ArgType arg;
  std::uint8_t applies_to;  // bit set of ControlKind
};

// Bits 0x01, 0x08, 0x10 and 0x40, together 0x59.
inline constexpr std::uint8_t kTexts = kind_bit(ControlKind::Form) | kind_bit(ControlKind::Label) |
                                       kind_bit(ControlKind::PushButton) |
                                       kind_bit(ControlKind::CheckBox);
// Leaves out the form and the timer, so Visible, for example, is not found for either of them.
// Refresh adds the form's bit separately.
inline constexpr std::uint8_t kDrawn =
    kind_bit(ControlKind::Image) | kind_bit(ControlKind::Shape) | kind_bit(ControlKind::Label) |
    kind_bit(ControlKind::PushButton) | kind_bit(ControlKind::CheckBox);
// Matches the kinds of the controls in kTabOrder; SetFocus on any other kind is refused before the
// model is consulted.
inline constexpr std::uint8_t kFocusable =
    kind_bit(ControlKind::PushButton) | kind_bit(ControlKind::CheckBox);
inline constexpr std::uint8_t kFormOnly = kind_bit(ControlKind::Form);

// Markers that go with the identifiers: rows using this one apply to several kinds of control,
// while those with kOwn belong to a single kind.
inline constexpr std::int32_t kCommon = -1;
inline constexpr std::int32_t kOwn = 0;

// One row per operation, in the order of the enum.
inline constexpr std::array<OperationInfo, std::size_t(Operation::Count)> kOperations{{
    {Operation::Caption,
     "Caption",
     {-518, kCommon},
     InvokeKind::Set,
     kResultNone,
     ArgType::Text,
     kTexts},
    {Operation::ForeColor,
     "ForeColor",
     {-513, kCommon},
     InvokeKind::Set,
     kResultNone,
     ArgType::Integer,
     kTexts},
    {Operation::Refresh,
     "Refresh",
     {-550, kCommon},
     InvokeKind::Call,
     kResultNone,
     ArgType::None,
     kDrawn | kFormOnly},
    {Operation::Visible,
     "Visible",
     {std::int32_t(0x80010007u), kCommon},
     InvokeKind::Set,
     kResultNone,
     ArgType::Boolean,
     kDrawn},
    {Operation::SetFocus,
     "SetFocus",
     {std::int32_t(0x80012000u), kCommon},
     InvokeKind::Call,
     kResultNone,
     ArgType::None,
     kFocusable},
    {Operation::TipText,
     "TipText",
     {std::int32_t(0x80011019u), kCommon},
     InvokeKind::Set,
     kResultNone,
     ArgType::Text,
     kDrawn},
    {Operation::TimerEnabled,
     "TimerEnabled",
     {0x6000001, kOwn},
     InvokeKind::Set,
     kResultNone,
     ArgType::Boolean,
     kind_bit(ControlKind::Timer)},
    {Operation::PictureFile,
     "PictureFile",
     {0x7000001, kOwn},
     InvokeKind::Set,
     kResultNone,
     ArgType::Text,
     kind_bit(ControlKind::Image)},
    {Operation::ImageOption,
     "ImageOption",
     {0x7000007, kOwn},
     InvokeKind::Set,
     kResultNone,
     ArgType::Boolean,
     kind_bit(ControlKind::Image)},
    {Operation::StartPosition,
     "StartPosition",
     {0x7000006, kOwn},
     InvokeKind::Set,
     kResultNone,
     ArgType::Integer,
     kFormOnly},
    {Operation::FormLeft,
     "FormLeft",
     {0x700000a, kOwn},
     InvokeKind::Set,
     kResultNone,
     ArgType::Integer,
     kFormOnly},
    {Operation::FormTop,
     "FormTop",
     {0x700000b, kOwn},
     InvokeKind::Set,
     kResultNone,
     ArgType::Integer,
     kFormOnly},
    {Operation::SoundAlert,
     "SoundAlert",
     {0x7000203, kOwn},
     InvokeKind::Call,
     kResultBooleanByRef,
     ArgType::SoundInteger,
     kFormOnly},
    {Operation::SettleForm,
     "SettleForm",
     {0x7000214, kOwn},
     InvokeKind::Call,
     kResultNone,
     ArgType::None,
     kFormOnly},
    {Operation::Deactivate,
     "Deactivate",
     {0x700020e, kOwn},
     InvokeKind::Call,
     kResultBooleanByRef,
     ArgType::None,
     kFormOnly},
    {Operation::CheckValueGet,
     "CheckValue.get",
     {0, 0},
     InvokeKind::Read,
     kResultNone,
     ArgType::CheckState,
     kind_bit(ControlKind::CheckBox)},
    {Operation::CheckValueSet,
     "CheckValue.set",
     {0, 0},
     InvokeKind::Write,
     kResultNone,
     ArgType::CheckState,
     kind_bit(ControlKind::CheckBox)},
}};

// Direct indexing with no range check; the order assertion below is what makes the returned row
// the right one.
constexpr const OperationInfo& info(Operation op) {
  return kOperations[std::size_t(op)];
}
constexpr const OperationDescriptor& descriptor(Operation op) {
  return info(op).descriptor;
}

// Checks that row i holds the operation with value i. Without it, a row inserted in the wrong
// place would give operations each other's signatures.
constexpr bool operations_in_enum_order() {
  for (std::size_t i = 0; i < kOperations.size(); ++i) {
    if (std::size_t(kOperations[i].op) != i) return false;
  }
  return true;
}
static_assert(operations_in_enum_order());

// The operation an InvokeById call names on a control of the given kind, if any.
std::optional<Operation> find_operation(const OperationDescriptor& d, InvokeKind kind,
                                        ControlKind control_kind);
// The name must match the table exactly, including case and the dot in "CheckValue.get"; otherwise
// nothing is returned.
std::optional<Operation> operation_from_name(std::string_view name);
constexpr bool applies(Operation op, ControlKind k) {
  // For SetFocus the set is 0x50: a push button (0x10) passes, a label (0x08) does not.
  return (info(op).applies_to & kind_bit(k)) != 0;
}

}  // namespace zortana::dialog
