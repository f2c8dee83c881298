/*
 * Routes an event from deliver through events::entry and back into the same object. The
 * constructor builds one FormObject per control, each pointing at this form, and enters its
 * address in the table that deliver passes to the entry. Operations requested on those objects
 * then end in the overrides here, which report success at once.
 */
#pragma once
// A form runtime stand-in that accepts every operation and keeps nothing, so a
// benchmark measures the dispatcher and the procedures alone.

#include <array>
#include <cstdint>

#include "dialog/Control.h"
#include "dialog/ObjectTable.h"
#include "events/Entry.h"

namespace zortana::bench {

class NullForm final : public dialog::OperationTarget {
 public:
  NullForm() {
    for (dialog::Control c : dialog::kAllControls) {
      objects_[dialog::index_of(c)] = dialog::FormObject{this, c};
      table_[dialog::object_table_position(c)] = &objects_[dialog::index_of(c)];
    }
  }
  // The table points into objects_, and each object points at this form, so a copy would still
  // refer to the original.
  NullForm(const NullForm&) = delete;
  NullForm& operator=(const NullForm&) = delete;

  std::int32_t deliver(std::int32_t control_id, std::int32_t event_id) {
    return events::entry(table_.data(), &control_id, &event_id, nullptr, nullptr);
  }

  std::int32_t invoke(dialog::Control, const dialog::OperationDescriptor&, std::int32_t,
                      std::int32_t, void* result, std::int32_t, std::int32_t,
                      const void*) override {
    // Callers may pass no result. Otherwise two bytes are written: -1, the 16-bit automation value
    // for true.
    if (result != nullptr) *static_cast<std::int16_t*>(result) = -1;
    return 0;
  }
  std::int32_t check_get(dialog::Control, std::int16_t* state) override {
    *state = 0;
    return 0;
  }
  std::int32_t check_set(dialog::Control, const std::int16_t*) override { return 0; }

 private:
  std::array<dialog::FormObject, dialog::kControlCount> objects_{};
  dialog::ObjectTable table_{};
};

}  // namespace zortana::bench
