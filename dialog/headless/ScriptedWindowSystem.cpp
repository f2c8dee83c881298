#include "dialog/headless/ScriptedWindowSystem.h"

namespace zortana::dialog {
namespace {

constexpr std::array<Control, 3> kButtons{Control::BT1, Control::BT2, Control::BT3};

}  // namespace

ScriptedWindowSystem::ScriptedWindowSystem(EventScript script, FormRuntime& form)
    : script_(std::move(script)), form_(form) {
  form_.set_window(this);
}

ScriptedWindowSystem::~ScriptedWindowSystem() {
  form_.set_window(nullptr);
}

bool ScriptedWindowSystem::timer_runs(const FormEvents& events) const {
  return events.is_open() && (model_ == nullptr || model_->state(Control::TIMER).timer_enabled);
}

ModalEnd ScriptedWindowSystem::run(FormEvents& events) {
  closed_ = false;
  while (!closed_ && next_ < script_.events.size()) {
    const ScriptEvent& e = script_.events[next_];
    if (e.kind == ScriptEvent::Kind::Open) {
      if (!events.is_open()) break;  // the host opens the form again
      ++next_;                       // already open: nothing to do
      continue;
    }
    ++next_;
    switch (e.kind) {
      case ScriptEvent::Kind::Click: {
        const Control button = kButtons[std::size_t(e.a - 1)];
        if (model_ != nullptr && model_->state(button).visible) {
          events.deliver(control_id(button), kEventClick);
        }
        break;
      }
      case ScriptEvent::Kind::Tick:
        // A tick reaches the form only while it is open and TIMER runs, so the rest of
        // a tick*K after the timer stopped is skipped at once rather than tried K times.
        for (std::int32_t k = 0; k < e.a && !closed_ && timer_runs(events); ++k) {
          events.deliver(control_id(Control::TIMER), kEventTick);
        }
        break;
      case ScriptEvent::Kind::Deliver:
        form_.deliver_raw(e.a, e.b);
        break;
      case ScriptEvent::Kind::Open:
        break;
    }
  }
  return closed_ ? ModalEnd::Deactivated : ModalEnd::ScriptEnded;
}

ModalEnd ScriptedWindowSystem::play() {
  ModalEnd end = form_.do_modal();
  while (next_ < script_.events.size()) {
    const bool reopen = script_.events[next_].kind == ScriptEvent::Kind::Open;
    ++next_;
    if (reopen && !form_.is_open()) end = form_.do_modal();
  }
  return end;
}

}  // namespace zortana::dialog
