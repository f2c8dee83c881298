#pragma once
// A form runtime stand-in for fuzzing that allocates nothing: it keeps only the state
// the procedures can observe (open, TIMER running, check box state), refuses the
// operations a per-delivery plan names, and checks every call that crosses into it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "dialog/Control.h"
#include "dialog/ObjectTable.h"

namespace zortana::fuzz {

class FuzzForm final : public dialog::OperationTarget {
 public:
  FuzzForm();
  FuzzForm(const FuzzForm&) = delete;
  FuzzForm& operator=(const FuzzForm&) = delete;

  // The form made anew from its design: open, TIMER off, check box clear.
  void make_anew();
  // The next delivery refuses its operation j when bit (j % 8) of the mask is set.
  void plan_refusals(std::uint8_t mask);
  // One delivery through the module's entry.
  std::int32_t deliver(std::int32_t control_id, std::int32_t event_id);
  void user_sets_check(std::int16_t state) { check_ = state; }

  bool is_open() const { return open_; }
  bool timer_running() const { return timer_; }
  std::int16_t check_state() const { return check_; }
  // Of the last delivery: how many operations were refused, and the last check box read.
  std::size_t refused() const { return refused_; }
  bool check_read() const { return check_read_; }
  bool check_read_refused() const { return check_read_refused_; }

  std::int32_t invoke(dialog::Control c, const dialog::OperationDescriptor& d, std::int32_t kind,
                      std::int32_t result_type, void* result, std::int32_t argc,
                      std::int32_t arg_type, const void* arg) override;
  std::int32_t check_get(dialog::Control c, std::int16_t* state) override;
  std::int32_t check_set(dialog::Control c, const std::int16_t* state) override;

 private:
  // Whether the plan refuses the operation now asked for; counts it.
  bool refuse_next();

  std::array<dialog::FormObject, dialog::kControlCount> objects_{};
  dialog::ObjectTable table_{};
  bool open_ = false;
  bool timer_ = false;
  std::int16_t check_ = 0;
  std::uint8_t mask_ = 0;
  std::size_t position_ = 0;
  std::size_t refused_ = 0;
  bool check_read_ = false;
  bool check_read_refused_ = false;
};

// Ends the run with a message on standard error; the fuzzer records the input.
[[noreturn]] void violated(const char* what);

}  // namespace zortana::fuzz
