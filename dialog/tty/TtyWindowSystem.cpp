#include "dialog/tty/TtyWindowSystem.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "dialog/FormRuntime.h"
#include "dialog/TabOrder.h"
#include "dialog/TickSchedule.h"
#include "dialog/tty/FormPainter.h"
#include "dialog/tty/KeyAction.h"
#include "dialog/tty/SignalRelay.h"
#include "dialog/tty/TerminalSession.h"

namespace zortana::dialog {
namespace {

class TtyWindowSystem final : public WindowSystem {
 public:
  explicit TtyWindowSystem(const WindowOptions& options)
      : sound_(options.sound), handled_signals_(options.handled_signals) {}

  void open(const DialogModel& model) override;
  bool apply(const OperationRecord& op, const DialogModel& model) override;
  ModalEnd run(FormEvents& events) override;
  void close() override { closed_ = true; }

 private:
  // What the loop does after one wake-up.
  enum class Step { Continue, Closed };

  void ring();
  Step on_key(const tty::KeyPress& key, FormEvents& events);
  void deliver_due_tick(FormEvents& events);
  int poll_timeout() const;

  bool sound_;
  HandledSignals handled_signals_;
  const DialogModel* model_ = nullptr;
  std::optional<Control> focus_;
  TickSchedule ticks_{std::chrono::milliseconds(design(Control::TIMER).interval_ms)};
  tty::TerminalSession* session_ = nullptr;
  const tty::FormPainter* painter_ = nullptr;
  int pending_bells_ = 0;
  bool closed_ = false;
  bool dirty_ = true;
};

void TtyWindowSystem::open(const DialogModel& model) {
  model_ = &model;
  focus_.reset();
  ticks_.stop();
  pending_bells_ = 0;
  closed_ = false;
  dirty_ = true;
}

bool TtyWindowSystem::apply(const OperationRecord& op, const DialogModel& model) {
  dirty_ = true;
  switch (op.op) {
    case Operation::SetFocus:
      focus_ = op.control;
      break;
    case Operation::TimerEnabled: {
      const ControlState& timer = model.state(Control::TIMER);
      if (!timer.timer_enabled) {
        ticks_.stop();
      } else if (!ticks_.running()) {
        // Enabling a timer that already runs keeps its schedule rather than starting it over.
        ticks_.start(TickSchedule::Clock::now());
      }
      break;
    }
    case Operation::SoundAlert:
      ring();
      break;
    // Operations without a case need only the repaint, since the painter is handed the model each
    // time.
    default:
      break;
  }
  return true;
}

void TtyWindowSystem::ring() {
  if (!sound_) return;
  if (session_ != nullptr) {
    session_->bell();
  } else {
    ++pending_bells_;  // the opening plays its sound before the screen is taken
  }
}

int TtyWindowSystem::poll_timeout() const {
  if (dirty_) return 0;
  if (!ticks_.ticking()) return -1;
  return static_cast<int>(ticks_.wait_from(TickSchedule::Clock::now()).count());
}

void TtyWindowSystem::deliver_due_tick(FormEvents& events) {
  if (!ticks_.ticking() || TickSchedule::Clock::now() < ticks_.due()) return;
  ticks_.advance();
  dirty_ = true;
  events.deliver(control_id(Control::TIMER), kEventTick);
}

TtyWindowSystem::Step TtyWindowSystem::on_key(const tty::KeyPress& key, FormEvents& events) {
  const DialogModel& model = *model_;
  const std::optional<Control> clicked =
      key.key == tty::Key::Click ? painter_->control_at(model, key.row, key.column) : std::nullopt;
  const tty::KeyAction action = tty::key_action(model, focus_, key, clicked);
  if (action.action == tty::Action::Close) return Step::Closed;
  // While the terminal is too small only Escape, Ctrl+C and a new size count.
  if (!painter_->shown(model) && action.action != tty::Action::Redraw) return Step::Continue;
  dirty_ = true;
  switch (action.action) {
    case tty::Action::Press:
      focus_ = action.control;
      events.deliver(control_id(*action.control), kEventClick);
      break;
    case tty::Action::Toggle:
      focus_ = action.control;
      events.check_changed(model.state(Control::CHECK1).check != 0 ? 0 : 1);
      break;
    case tty::Action::Focus:
      focus_ = action.control;
      break;
    default:
      break;
  }
  return Step::Continue;
}

ModalEnd TtyWindowSystem::run(FormEvents& events) {
  // The relay first, so curses finds the signals taken and leaves them to it.
  tty::SignalRelay signals(handled_signals_);
  std::optional<tty::TerminalSession> session;
  session.emplace();
  const tty::FormPainter painter(*session);
  session_ = &*session;
  painter_ = &painter;
  struct Detach {
    TtyWindowSystem& w;
    ~Detach() {
      w.session_ = nullptr;
      w.painter_ = nullptr;
    }
  } detach{*this};

  focus_ = initial_focus(*model_);
  for (; pending_bells_ > 0; --pending_bells_) session->bell();

  for (;;) {
    if (closed_ || !events.is_open()) return ModalEnd::Deactivated;
    // The countdown waits while the terminal is too small to show the dialog, so it never
    // answers for a question nobody could see.
    if (painter.shown(*model_)) {
      ticks_.resume(TickSchedule::Clock::now());
    } else {
      ticks_.hold(TickSchedule::Clock::now());
    }
    if (dirty_) {
      painter.paint(*model_, focus_);
      dirty_ = false;
    }
    pollfd fds[2] = {{session->input_fd(), POLLIN, 0}, {signals.wake_fd(), POLLIN, 0}};
    // A signal the host handles interrupts the wait (EINTR) and the dialog goes on.
    const int ready = poll(fds, 2, poll_timeout());
    if (ready < 0 && errno != EINTR) return ModalEnd::Closed;
    while (const auto caught = signals.take()) {
      switch (caught->request) {
        case tty::SignalRelay::Request::End:
          session.reset();  // the terminal comes back before the signal goes on
          signals.pass_on(caught->signal);
          return ModalEnd::Closed;
        case tty::SignalRelay::Request::Suspend:
          session->suspend();  // the shell gets its terminal back while the process stops
          signals.stop_process();
          [[fallthrough]];
        case tty::SignalRelay::Request::Redraw:
          session->resume();
          dirty_ = true;
          break;
      }
    }
    // The terminal hung up (its window closed, the connection dropped) and no SIGHUP
    // came, because the host ignores it: nobody can answer, and polling on would spin.
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      session.reset();
      return ModalEnd::Closed;
    }
    deliver_due_tick(events);
    while (!closed_) {
      const auto key = session->read_key();
      if (!key) break;
      if (on_key(*key, events) == Step::Closed) return ModalEnd::Closed;
    }
  }
}

}  // namespace

std::unique_ptr<WindowSystem> make_tty_window_system(const WindowOptions& options) {
  return std::make_unique<TtyWindowSystem>(options);
}

}  // namespace zortana::dialog
