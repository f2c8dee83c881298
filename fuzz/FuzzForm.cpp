/*
 * Plays the form's side of a delivery: deliver clears the per-delivery counters and calls the
 * module's entry, whose operations come back through invoke, check_get and check_set. Each of
 * these checks its arguments first, then asks refuse_next whether the plan rejects the call, and
 * changes control state only when it does not. The mask set by plan_refusals stays until replaced,
 * so it must be set before the delivery it is meant for.
 */
#include "fuzz/FuzzForm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog/FormDesign.h"
#include "dialog/Operation.h"
#include "events/Entry.h"

namespace zortana::fuzz {
namespace {

constexpr std::int32_t kRefused = std::int32_t(0x80020003u);
constexpr std::size_t kTextArea = 8192;
// No text the procedures pass is longer than this; the rest of the area is spaces.
constexpr std::size_t kLongestValue = 50;

void check_text_area(const void* arg) {
  // Built once and without heap use, so the first check inside a counted delivery adds no
  // allocation.
  static const std::array<char, kTextArea> spaces = [] {
    std::array<char, kTextArea> a;
    a.fill(' ');
    return a;
  }();
  const char* text = static_cast<const char*>(arg);
  // Compares offsets 50 to 8191 only; the argument must have all 8192 characters readable.
  if (std::memcmp(text + kLongestValue, spaces.data(), kTextArea - kLongestValue) != 0) {
    violated("a text argument is not followed by spaces to 8192 characters");
  }
}

}  // namespace

void violated(const char* what) {
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

FuzzForm::FuzzForm() {
  for (dialog::Control c : dialog::kAllControls) {
    // These pointers lead into this very object, so a copied form would still refer to the
    // original.
    objects_[dialog::index_of(c)] = dialog::FormObject{this, c};
    table_[dialog::object_table_position(c)] = &objects_[dialog::index_of(c)];
  }
}

void FuzzForm::make_anew() {
  open_ = true;
  timer_ = false;
  check_ = 0;
}

void FuzzForm::plan_refusals(std::uint8_t mask) {
  mask_ = mask;
}

std::int32_t FuzzForm::deliver(std::int32_t control_id, std::int32_t event_id) {
  position_ = 0;
  refused_ = 0;
  check_read_ = false;
  check_read_refused_ = false;
  return events::entry(table_.data(), &control_id, &event_id, nullptr, nullptr);
}

bool FuzzForm::refuse_next() {
  // The mask repeats every eight operations: 0x05 refuses positions 0, 2, 8, 10 and so on.
  const bool refuse = (mask_ >> (position_ % 8)) & 1u;
  ++position_;
  if (refuse) ++refused_;
  return refuse;
}

std::int32_t FuzzForm::invoke(dialog::Control c, const dialog::OperationDescriptor& d,
                              std::int32_t kind, std::int32_t result_type, void* result,
                              std::int32_t argc, std::int32_t arg_type, const void* arg) {
  const auto op = dialog::find_operation(d, dialog::InvokeKind(kind), dialog::design(c).kind);
  if (!op) violated("an operation that the control does not have");
  const dialog::OperationInfo& row = dialog::info(*op);
  const bool wants_arg = row.arg != dialog::ArgType::None;
  if (result_type != row.result_type || argc != (wants_arg ? 1 : 0) ||
      (wants_arg && (arg_type != std::int32_t(row.arg) || arg == nullptr))) {
    violated("an operation with the wrong result or argument type");
  }
  if (row.result_type == dialog::kResultBooleanByRef && result == nullptr) {
    violated("a boolean result without a place to write it");
  }
  if (row.arg == dialog::ArgType::Text) check_text_area(arg);
  // A refused Deactivate leaves the form open, and a refused call leaves the result unwritten.
  if (refuse_next()) return kRefused;
  if (*op == dialog::Operation::TimerEnabled) timer_ = *static_cast<const std::int16_t*>(arg) != 0;
  if (*op == dialog::Operation::Deactivate) open_ = false;
  // -1, all bits set, is the 16-bit true of VARIANT_BOOL.
  if (result != nullptr) *static_cast<std::int16_t*>(result) = -1;
  return 0;
}

std::int32_t FuzzForm::check_get(dialog::Control c, std::int16_t* state) {
  if (c != dialog::Control::CHECK1 || state == nullptr) violated("a check box read elsewhere");
  check_read_ = true;
  // Kept so the fuzzer expects an unticked answer after a refused read.
  check_read_refused_ = refuse_next();
  if (check_read_refused_) return kRefused;
  *state = check_;
  return 0;
}

std::int32_t FuzzForm::check_set(dialog::Control c, const std::int16_t* state) {
  if (c != dialog::Control::CHECK1 || state == nullptr) violated("a check box write elsewhere");
  if (refuse_next()) return kRefused;
  check_ = *state;
  return 0;
}

}  // namespace zortana::fuzz
