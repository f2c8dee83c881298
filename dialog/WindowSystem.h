#pragma once
// The contract every real window system meets: it mirrors the dialog model on screen
// and is the form runtime's source of events while the form is open modally.

#include <cstdint>

#include "dialog/DialogModel.h"
#include "dialog/OperationRecord.h"

namespace zortana::dialog {

// How a modal run ended.
enum class ModalEnd {
  Deactivated,  // the dialog called Deactivate on itself
  Closed,       // the user closed the window without an answer
  ScriptEnded,  // a scripted event source ran out with the form still open
};

// What a window system tells the form runtime.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  // One delivery through the module's entry.
  virtual void deliver(std::int32_t control_id, std::int32_t event_id) = 0;
  // The user ticked or cleared the check box.
  virtual void check_changed(std::int16_t state) = 0;
  // Whether the form is still open (false once Deactivate was carried out).
  virtual bool is_open() const = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Makes the window anew from the model's design state (not shown yet).
  virtual void open(const DialogModel& model) = 0;
  // Carries out one accepted operation; the model already holds its effect.
  // Returns false to refuse it (for example an unreadable picture file).
  virtual bool apply(const OperationRecord& op, const DialogModel& model) = 0;
  // Shows the window and runs the modal loop until close() or the user ends it. Called
  // only for an open form: a form its opened event closed already never reaches run()
  // (the form runtime ends that run as Deactivated itself).
  virtual ModalEnd run(FormEvents& events) = 0;
  // Deactivate: closes the window and ends the modal loop; nothing is delivered after it.
  virtual void close() = 0;
};

}  // namespace zortana::dialog
