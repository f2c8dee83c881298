#pragma once
// A seam over the form runtime that refuses exactly one operation of a run, chosen by
// its position (counting from 0 across every delivery), whatever control or operation
// it is. The form runtime still carries out and logs every operation, the chosen one
// as refused.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "dialog/FormDesign.h"
#include "dialog/FormRuntime.h"
#include "dialog/ObjectTable.h"
#include "events/Entry.h"

namespace zortana::testing {

class NthRefusal final : public dialog::OperationTarget {
 public:
  // The form runtime must be made with &NthRefusal::entry as its entry.
  NthRefusal(dialog::FormRuntime& form, std::optional<std::size_t> refused)
      : form_(form), refused_(refused) {
    for (dialog::Control c : dialog::kAllControls) {
      objects_[dialog::index_of(c)] = dialog::FormObject{this, c};
      table_[dialog::object_table_position(c)] = &objects_[dialog::index_of(c)];
    }
    active() = this;
  }
  ~NthRefusal() { active() = nullptr; }
  NthRefusal(const NthRefusal&) = delete;
  NthRefusal& operator=(const NthRefusal&) = delete;

  // The module's entry, handed this seam's object table instead of the form runtime's.
  static std::int32_t entry(dialog::ObjectRef const* /*objects*/, const std::int32_t* control_id,
                            const std::int32_t* event_id, void* arg4, void* arg5) {
    return events::entry(active()->table_.data(), control_id, event_id, arg4, arg5);
  }

  // How many operations the procedures asked for so far.
  std::size_t calls() const { return position_; }

  std::int32_t invoke(dialog::Control c, const dialog::OperationDescriptor& d, std::int32_t kind,
                      std::int32_t result_type, void* result, std::int32_t argc,
                      std::int32_t arg_type, const void* arg) override {
    const auto op = dialog::find_operation(d, dialog::InvokeKind(kind), dialog::design(c).kind);
    return forward(
        c, op, [&] { return form_.invoke(c, d, kind, result_type, result, argc, arg_type, arg); });
  }
  std::int32_t check_get(dialog::Control c, std::int16_t* state) override {
    return forward(c, dialog::Operation::CheckValueGet, [&] { return form_.check_get(c, state); });
  }
  std::int32_t check_set(dialog::Control c, const std::int16_t* state) override {
    return forward(c, dialog::Operation::CheckValueSet, [&] { return form_.check_set(c, state); });
  }

 private:
  static NthRefusal*& active() {
    static NthRefusal* seam = nullptr;
    return seam;
  }

  template <class Call>
  std::int32_t forward(dialog::Control c, std::optional<dialog::Operation> op, Call call) {
    const bool refuse = op.has_value() && refused_ == position_;
    ++position_;
    if (refuse) form_.refusals().refuse(c, *op);
    const std::int32_t status = call();
    if (refuse) form_.refusals().clear();
    return status;
  }

  dialog::FormRuntime& form_;
  std::optional<std::size_t> refused_;
  std::size_t position_ = 0;
  std::array<dialog::FormObject, dialog::kControlCount> objects_{};
  dialog::ObjectTable table_{};
};

}  // namespace zortana::testing
