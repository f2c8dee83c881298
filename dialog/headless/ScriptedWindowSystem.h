#pragma once
// The headless window system: no window; the modal loop takes its events from a script.

#include <cstddef>

#include "dialog/FormRuntime.h"
#include "dialog/WindowSystem.h"
#include "dialog/headless/EventScript.h"

namespace zortana::dialog {

class ScriptedWindowSystem final : public WindowSystem {
 public:
  explicit ScriptedWindowSystem(EventScript script) : script_(std::move(script)) {}

  void open(const DialogModel& model) override { model_ = &model; }
  bool apply(const OperationRecord&, const DialogModel&) override { return true; }
  ModalEnd run(FormEvents& events) override;
  void close() override { closed_ = true; }

  // Opens the form and plays the whole script, opening again at every "open" token
  // met while the form is closed. Returns how the last modal run ended.
  static ModalEnd play(FormRuntime& runtime, ScriptedWindowSystem& window);

 private:
  // Whether a tick would be delivered now: the form is open and its TIMER runs.
  bool timer_runs(const FormEvents& events) const;

  EventScript script_;
  std::size_t next_ = 0;
  const DialogModel* model_ = nullptr;
  bool closed_ = false;
};

}  // namespace zortana::dialog
