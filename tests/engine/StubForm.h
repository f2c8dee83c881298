/*
 * Wires one FormObject per control into an object table, so that deliver() can feed events to the
 * engine through events::entry and the engine's calls come back to invoke(), check_get() and
 * check_set(). Each of these records a StubCall first, then answers or, with refuse_all set,
 * returns an error status. A test delivers events and reads calls and count afterwards.
 */
#pragma once
// A stand-in for the form runtime that allocates nothing: it keeps the raw arguments
// of every call in a fixed array, so tests can see exactly what crossed the boundary.

#include <algorithm>
#include <array>
#include <cstdint>

#include "dialog/Control.h"
#include "dialog/FormRuntime.h"
#include "dialog/ObjectTable.h"
#include "events/Entry.h"

namespace zortana::testing {

struct StubCall {
  dialog::Control control = dialog::Control::Form;
  dialog::OperationDescriptor descriptor{};
  std::int32_t kind = 0, result_type = 0, argc = 0, arg_type = 0;
  std::array<char, 64> text_head{};
  bool text_tail_spaces = false;  // every character after the first 64 is a space
  std::int32_t integer = 0;
  std::int16_t word = 0;
  bool result_address = false;
};

class StubForm final : public dialog::OperationTarget {
 public:
  static constexpr std::size_t kTextArea = 8192;

  // Objects and table hold addresses inside this instance, so a copied StubForm would still lead
  // back to the original.
  StubForm() {
    for (dialog::Control c : dialog::kAllControls) {
      objects_[dialog::index_of(c)] = dialog::FormObject{this, c};
      table_[dialog::object_table_position(c)] = &objects_[dialog::index_of(c)];
    }
  }

  std::int32_t deliver(std::int32_t control_id, std::int32_t event_id, void* arg4 = nullptr,
                       void* arg5 = nullptr) {
    return events::entry(table_.data(), &control_id, &event_id, arg4, arg5);
  }
  void open() { deliver(dialog::control_id(dialog::Control::Form), dialog::kEventOpened); }

  std::int32_t invoke(dialog::Control c, const dialog::OperationDescriptor& d, std::int32_t kind,
                      std::int32_t result_type, void* result, std::int32_t argc,
                      std::int32_t arg_type, const void* arg) override {
    StubCall& call = next();
    call = StubCall{c, d, kind, result_type, argc, arg_type, {}, false, 0, 0, result != nullptr};
    if (arg_type == std::int32_t(dialog::ArgType::Text)) {
      const char* text = static_cast<const char*>(arg);
      // A text argument must span all kTextArea bytes: 64 are copied, the other 8128 only tested
      // for being spaces.
      std::copy_n(text, call.text_head.size(), call.text_head.begin());
      call.text_tail_spaces = std::all_of(text + call.text_head.size(), text + kTextArea,
                                          [](char ch) { return ch == ' '; });
    } else if (arg_type == std::int32_t(dialog::ArgType::Boolean)) {
      call.word = *static_cast<const std::int16_t*>(arg);
    } else if (argc == 1) {
      call.integer = *static_cast<const std::int32_t*>(arg);
    }
    // The call is already recorded here, so refused calls show up in calls too, while result stays
    // untouched.
    if (refuse_all) return kRefused;
    if (result != nullptr) *static_cast<std::int16_t*>(result) = -1;
    return 0;
  }
  std::int32_t check_get(dialog::Control c, std::int16_t* state) override {
    next() = StubCall{c};
    if (refuse_all) return kRefused;
    *state = check;
    return 0;
  }
  std::int32_t check_set(dialog::Control c, const std::int16_t* state) override {
    next() = StubCall{c};
    if (refuse_all) return kRefused;
    check = *state;
    return 0;
  }

  std::array<StubCall, 256> calls{};
  std::size_t count = 0;
  bool refuse_all = false;
  std::int16_t check = 0;

 private:
  static constexpr std::int32_t kRefused = std::int32_t(0x80020003u);
  // Past 256 calls count keeps growing but the last slot is overwritten: calls then holds the
  // first 255 and the latest.
  StubCall& next() { return calls[std::min(count++, calls.size() - 1)]; }

  std::array<dialog::FormObject, dialog::kControlCount> objects_{};
  dialog::ObjectTable table_{};
};

}  // namespace zortana::testing
