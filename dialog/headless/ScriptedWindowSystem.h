#pragma once
// The headless window system: no window; the modal loop takes its events from a script.
// It drives one form runtime of its own choosing, so besides the shared contract it
// delivers events whatever the timer state ("deliver" tokens) and opens the form again
// at "open" tokens.

#include <cstddef>

#include "dialog/FormRuntime.h"
#include "dialog/WindowSystem.h"
#include "dialog/headless/EventScript.h"

namespace zortana::dialog {

class ScriptedWindowSystem final : public WindowSystem {
 public:
  // Plays `script` on `form`, whose window system it is while it lives; the form outlives
  // it.
  ScriptedWindowSystem(EventScript script, FormRuntime& form);
  ~ScriptedWindowSystem() override;
  ScriptedWindowSystem(const ScriptedWindowSystem&) = delete;
  ScriptedWindowSystem& operator=(const ScriptedWindowSystem&) = delete;

  // See WindowSystem.h. run() plays the script up to its end, the form's end, or an
  // "open" token met while the form is closed.
  void open(const DialogModel& model) override { model_ = &model; }
  bool apply(const OperationRecord&, const DialogModel&) override { return true; }
  ModalEnd run(FormEvents& events) override;
  void close() override { closed_ = true; }

  // Opens the form and plays the whole script, opening again at every "open" token
  // met while the form is closed. Returns how the last modal run ended.
  ModalEnd play();

 private:
  // Whether a tick would be delivered now: the form is open and its TIMER runs.
  bool timer_runs(const FormEvents& events) const;

  EventScript script_;
  FormRuntime& form_;
  std::size_t next_ = 0;
  const DialogModel* model_ = nullptr;
  bool closed_ = false;
};

}  // namespace zortana::dialog
