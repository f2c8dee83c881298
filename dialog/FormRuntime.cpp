/*
 * Runs the form as a modal dialog between the module's event entry and an optional window. Events
 * go out through the entry with the object table; the procedures answer by calling back into
 * invoke, check_get or check_set, often while that delivery is still in progress. These all end in
 * carry_out, which applies refusal rules, changes the model, lets the window confirm or reject the
 * change, and then reports it. The open flag ties the parts together: once a Deactivate clears it,
 * later deliveries are dropped and the modal run ends as Deactivated.
 */
#include "dialog/FormRuntime.h"

#include <optional>
#include <string_view>
#include <utility>

#include "record/Cp1252.h"

namespace zortana::dialog {
namespace {

// Text arguments are read as a fixed area of this many bytes with no terminator, so the caller
// must supply that much readable memory.
constexpr std::size_t kTextArea = 8192;
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kRefused = std::int32_t(0x80020003u);
constexpr std::int16_t kTrue = -1;

// The caller has already matched the type against the operation's row and ruled out a null
// pointer.
Argument decode_argument(ArgType type, const void* arg) {
  switch (type) {
    case ArgType::Text: {
      const std::string_view area(static_cast<const char*>(arg), kTextArea);
      return TextArgument{std::string(record::trim_trailing_spaces(area))};
    }
    case ArgType::Boolean:
      // Read as 16 bits and widened with its sign, so a true word of -1 stays -1 in the record.
      return std::int32_t{*static_cast<const std::int16_t*>(arg)};
    case ArgType::Integer:
    case ArgType::SoundInteger:
      return *static_cast<const std::int32_t*>(arg);
    default:
      return NoArgument{};
  }
}

// Yields 0 for the other alternatives, because commit calls this for every operation, including
// those with text or no argument.
std::int32_t integer_of(const Argument& a) {
  const auto* v = std::get_if<std::int32_t>(&a);
  return v != nullptr ? *v : 0;
}

std::string text_of(const Argument& a) {
  const auto* t = std::get_if<TextArgument>(&a);
  return t != nullptr ? t->bytes : std::string{};
}

}  // namespace

// The table holds pointers into objects_, and each object points back to this runtime, which is
// why the class cannot be copied. Table positions that no control maps to stay null.
FormRuntime::FormRuntime(EntryPoint entry, WindowSystem* window) : entry_(entry), window_(window) {
  for (Control c : kAllControls) {
    objects_[index_of(c)] = FormObject{this, c};
    table_[object_table_position(c)] = &objects_[index_of(c)];
  }
}

ModalEnd FormRuntime::do_modal() {
  model_.reset();
  // Must come before the opened event, since deliver_raw drops everything while the form is
  // closed.
  open_ = true;
  ++openings_;
  if (window_ != nullptr) window_->open(model_);
  deliver_raw(control_id(Control::Form), kEventOpened);
  ModalEnd end = ModalEnd::ScriptEnded;
  // The opened event may itself have carried out a Deactivate.
  if (!open_) {
    end = ModalEnd::Deactivated;
  } else if (window_ != nullptr) {
    end = window_->run(*this);
    if (end == ModalEnd::Closed) open_ = false;
    // A Deactivate during the run outranks a script that merely ended. If the script ended without
    // one, the form stays open and still accepts deliveries.
    if (!open_ && end == ModalEnd::ScriptEnded) end = ModalEnd::Deactivated;
  }
  if (observer_ != nullptr) observer_->on_modal_end(end);
  return end;
}

void FormRuntime::deliver(std::int32_t control_id_value, std::int32_t event_id) {
  if (!open_) return;
  // Drops a tick that arrives after the timer was switched off, for instance one already queued by
  // the window.
  if (control_id_value == control_id(Control::TIMER) && event_id == kEventTick &&
      !model_.state(Control::TIMER).timer_enabled) {
    return;
  }
  deliver_raw(control_id_value, event_id);
}

void FormRuntime::deliver_raw(std::int32_t control_id_value, std::int32_t event_id) {
  if (!open_) return;
  if (observer_ != nullptr) observer_->on_delivery(control_id_value, event_id);
  // The identifiers are passed by address and live only for the duration of the call.
  entry_(table_.data(), &control_id_value, &event_id, nullptr, nullptr);
}

// Records the user's own change directly in the model: no operation is logged and the window is
// not asked, as the change came from there.
void FormRuntime::check_changed(std::int16_t state) {
  model_.state(Control::CHECK1).check = state;
}

std::int32_t FormRuntime::invoke(Control c, const OperationDescriptor& d, std::int32_t kind,
                                 std::int32_t result_type, void* result, std::int32_t argc,
                                 std::int32_t arg_type, const void* arg) {
  // The control's kind takes part in the lookup, so a known operation on the wrong sort of control
  // is refused, such as Caption on TIMER.
  const auto op = find_operation(d, InvokeKind(kind), design(c).kind);
  if (!op) return kRefused;
  const OperationInfo& row = info(*op);
  const bool wants_arg = row.arg != ArgType::None;
  // The call must match the row exactly. SetFocus needs argc 0, while Caption needs argc 1, the
  // Text type and a non-null argument.
  if (result_type != row.result_type || argc != (wants_arg ? 1 : 0) ||
      (wants_arg && (arg_type != std::int32_t(row.arg) || arg == nullptr))) {
    return kRefused;
  }
  const std::int32_t status =
      carry_out(OperationRecord{c, *op, wants_arg ? decode_argument(row.arg, arg) : NoArgument{}});
  // The result is written only on success; after a refusal the caller's variable keeps its old
  // value.
  if (status == kOk && result_type == kResultBooleanByRef && result != nullptr) {
    *static_cast<std::int16_t*>(result) = kTrue;
  }
  return status;
}

std::int32_t FormRuntime::check_get(Control c, std::int16_t* state) {
  if (design(c).kind != ControlKind::CheckBox || state == nullptr) return kRefused;
  OperationRecord op{c, Operation::CheckValueGet, NoArgument{}};
  const std::int32_t status = carry_out(op);
  // Answers from the model, which check_changed keeps in step with the user's clicks.
  if (status == kOk) *state = model_.state(c).check;
  return status;
}

std::int32_t FormRuntime::check_set(Control c, const std::int16_t* state) {
  if (design(c).kind != ControlKind::CheckBox || state == nullptr) return kRefused;
  return carry_out(OperationRecord{c, Operation::CheckValueSet, std::int32_t{*state}});
}

std::int32_t FormRuntime::carry_out(OperationRecord op) {
  bool refused = refusals_.refuses(op.control, op.op);
  if (!refused && op.op == Operation::SetFocus && !model_.state(op.control).visible) {
    // A focus request on a hidden control is accepted and changes nothing.
  } else if (!refused) {
    // Deactivate is not offered to the window here; it closes the window at the end instead.
    const bool windowed = window_ != nullptr && op.op != Operation::Deactivate;
    // A window may refuse what the model accepts; the model then keeps its state.
    std::optional<DialogModel> before;
    // A copy of the whole model, so a rejection restores every field whatever the operation
    // touched.
    if (windowed) before = model_;
    // Committed first because the window is handed the model with the new value already in it.
    commit(op);
    if (op.op == Operation::CheckValueGet) op.result = model_.state(op.control).check;
    if (windowed && !window_->apply(op, model_)) {
      refused = true;
      model_ = *before;
      op.result.reset();
    }
  }
  // Set before reporting, so observer and log see refused operations too, as well as focus
  // requests on hidden controls.
  op.refused = refused;
  if (observer_ != nullptr) observer_->on_operation(op);
  const bool deactivated = !refused && op.op == Operation::Deactivate;
  if (keep_log_) log_.push_back(std::move(op));
  if (deactivated && open_) {
    // Cleared before close, so events raised while the window closes are not delivered, and a
    // second Deactivate does not close it again.
    open_ = false;
    if (window_ != nullptr) window_->close();
  }
  return refused ? kRefused : kOk;
}

void FormRuntime::commit(const OperationRecord& op) {
  ControlState& s = model_.state(op.control);
  const std::int32_t value = integer_of(op.arg);
  switch (op.op) {
    case Operation::Caption:
      s.caption = text_of(op.arg);
      break;
    case Operation::ForeColor:
      // The conversion keeps the bits: a system colour arriving as a negative integer becomes
      // 0x80000008 again.
      s.fore = Colour(value);
      break;
    case Operation::Visible:
      // Any non-zero word counts as true, so 1 and -1 both show the control.
      s.visible = value != 0;
      break;
    case Operation::SetFocus:
      model_.set_focus(op.control);
      break;
    case Operation::TipText:
      s.tip = text_of(op.arg);
      break;
    case Operation::TimerEnabled:
      s.timer_enabled = value != 0;
      break;
    case Operation::PictureFile:
      s.picture = text_of(op.arg);
      break;
    case Operation::ImageOption:
      s.image_option = value != 0;
      break;
    case Operation::StartPosition:
      model_.placement().start_position = value;
      break;
    case Operation::FormLeft:
      model_.placement().left = value;
      break;
    case Operation::FormTop:
      model_.placement().top = value;
      break;
    case Operation::CheckValueSet:
      s.check = static_cast<std::int16_t>(value);
      break;
    // These leave the model unchanged. Listing them instead of using a default lets the compiler
    // warn when a new operation is not handled.
    case Operation::Refresh:
    case Operation::SoundAlert:
    case Operation::SettleForm:
    case Operation::Deactivate:
    case Operation::CheckValueGet:
    case Operation::Count:
      break;
  }
}

}  // namespace zortana::dialog
