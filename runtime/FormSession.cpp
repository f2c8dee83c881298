/*
 * Gives the form a new window for each modal run and takes it back afterwards, while deactivate()
 * ends an open run through the form's own Deactivate operation.
 */
#include "runtime/FormSession.h"

#include "dialog/Operation.h"

namespace zortana::runtime {

bool FormSession::do_modal() {
  // A nested call would otherwise replace the window still in use.
  if (running_) return false;
  running_ = true;
  window_ = make_module_window(module_);
  form_.set_window(window_.get());
  const dialog::ModalEnd end = form_.do_modal();
  // Detached first, so the form never points at a destroyed window.
  form_.set_window(nullptr);
  window_.reset();
  running_ = false;
  return end == dialog::ModalEnd::Deactivated;
}

bool FormSession::deactivate() {
  if (!form_.is_open()) return false;
  std::int16_t result = 0;
  const auto& d = dialog::descriptor(dialog::Operation::Deactivate);
  return form_.invoke(dialog::Control::Form, d, std::int32_t(dialog::InvokeKind::Call),
                      dialog::kResultBooleanByRef, &result, 0, 0, nullptr) == 0;
}

}  // namespace zortana::runtime
