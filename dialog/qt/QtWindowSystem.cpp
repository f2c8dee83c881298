#include "dialog/qt/QtWindowSystem.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <stdexcept>
#include <string>

#include "dialog/FormRuntime.h"
#include "dialog/PicturePath.h"
#include "dialog/TickSchedule.h"
#include "dialog/qt/AlertSound.h"
#include "dialog/qt/DialogWindow.h"

namespace zortana::dialog {
namespace {

// The application object of a process that has none of its own.
std::unique_ptr<QApplication> make_application() {
  static int argc = 1;
  static char name[] = "zortana";
  static char* argv[] = {name, nullptr};
  // A message dialog is no session client: the session manager is not asked to keep
  // (or restart) it, and its connection is not made before the window.
  QCoreApplication::setAttribute(Qt::AA_DisableSessionManager);
  auto app = std::make_unique<QApplication>(argc, argv);
  QGuiApplication::setQuitOnLastWindowClosed(false);
  return app;
}

// Why the dialog cannot be shown in the process's application object, if it cannot: Qt's
// widgets need a QApplication (a host's QGuiApplication or QCoreApplication cannot carry
// them, and no second application object can be made beside it) whose platform has a
// screen (linuxfb without its framebuffer starts with none).
std::optional<std::string> application_problem() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (qobject_cast<const QApplication*>(app) == nullptr) {
    return "the process's Qt application object is a " +
           std::string(app->metaObject()->className()) +
           ", not a QApplication: Qt's widgets cannot be shown in it";
  }
  if (QGuiApplication::primaryScreen() == nullptr) {
    return "the Qt platform '" + QGuiApplication::platformName().toStdString() +
           "' has no screen to show the dialog on";
  }
  return std::nullopt;
}

class QtWindowSystem final : public WindowSystem {
 public:
  explicit QtWindowSystem(const WindowOptions& options)
      : options_(options),
        base_(options.image_base.empty() ? default_image_base()
                                         : std::filesystem::path(options.image_base)) {}
  ~QtWindowSystem() override {
    // Widgets must be gone before own_app_, the application they depend on, is destroyed.
    window_.reset();
    timer_.reset();
  }

  // See WindowSystem.h for the contract of these four.
  void open(const DialogModel& model) override;
  bool apply(const OperationRecord& op, const DialogModel& model) override;
  ModalEnd run(FormEvents& events) override;
  void close() override { finish(ModalEnd::Deactivated); }

 private:
  void set_timer(bool on);
  void tick();
  void finish(ModalEnd end);

  WindowOptions options_;
  std::filesystem::path base_;
  std::unique_ptr<QApplication> own_app_;
  std::unique_ptr<DialogWindow> window_;
  std::unique_ptr<QTimer> timer_;
  TickSchedule schedule_{std::chrono::milliseconds(design(Control::TIMER).interval_ms)};
  // Borrowed from open; the model must live until run returns.
  const DialogModel* model_ = nullptr;
  FormEvents* events_ = nullptr;
  QEventLoop* loop_ = nullptr;
  // Set by the first ending and kept until the next open; later endings are ignored.
  std::optional<ModalEnd> end_;
};

void QtWindowSystem::open(const DialogModel& model) {
  if (QCoreApplication::instance() == nullptr) own_app_ = make_application();
  if (const auto why = application_problem()) throw std::runtime_error(*why);
  window_.reset();
  end_.reset();
  model_ = &model;
  if (!timer_) {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
  }
  timer_->stop();
  WindowHandlers handlers{
      [this](Control button) {
        if (!end_ && events_ != nullptr) events_->deliver(control_id(button), kEventClick);
      },
      [this](std::int16_t state) {
        if (!end_ && events_ != nullptr) events_->check_changed(state);
      },
      [this] {
        if (!end_) finish(ModalEnd::Closed);
      },
  };
  window_ = std::make_unique<DialogWindow>(model, base_, std::move(handlers));
}

bool QtWindowSystem::apply(const OperationRecord& op, const DialogModel& model) {
  switch (op.op) {
    case Operation::TimerEnabled:
      set_timer(model.state(Control::TIMER).timer_enabled);
      return true;
    case Operation::SoundAlert:
      if (options_.sound) play_alert_sound(std::get<std::int32_t>(op.arg));
      return true;
    default:
      // With no window there is nothing to update, which counts as success.
      return window_ == nullptr || window_->apply(op, model);
  }
}

ModalEnd QtWindowSystem::run(FormEvents& events) {
  events_ = &events;
  // Modal whoever opened it; in a host's own Qt application it blocks the host's windows
  // and stands above the active one while it runs.
  window_->be_modal_to_active_window();
  window_->show(*model_);
  if (!end_) {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  events_ = nullptr;
  timer_->stop();
  window_.reset();
  return end_.value_or(ModalEnd::Closed);
}

// Each start schedules tick k at start + k * 1000 ms.
void QtWindowSystem::set_timer(bool on) {
  if (!on) {
    timer_->stop();
    return;
  }
  schedule_.start(TickSchedule::Clock::now());
  timer_->start(schedule_.wait_from(TickSchedule::Clock::now()));
}

void QtWindowSystem::tick() {
  if (end_ || events_ == nullptr) return;
  // Advanced before delivery, because the handler may restart the schedule through set_timer, and
  // a later advance would skip a tick of the new one.
  schedule_.advance();
  events_->deliver(control_id(Control::TIMER), kEventTick);
  // The delivery may have stopped the timer or closed the dialog.
  if (!end_ && model_->state(Control::TIMER).timer_enabled && !timer_->isActive()) {
    // The timer is single-shot, so each tick arms the next.
    timer_->start(schedule_.wait_from(TickSchedule::Clock::now()));
  }
}

void QtWindowSystem::finish(ModalEnd end) {
  if (end_) return;
  end_ = end;
  if (timer_) timer_->stop();
  // Only hidden here: finish can be running inside one of the window's own handlers, so run
  // destroys it later.
  if (window_) window_->hide();
  if (loop_ != nullptr) loop_->quit();
}

}  // namespace

std::unique_ptr<WindowSystem> make_qt_window_system(const WindowOptions& options) {
  return std::make_unique<QtWindowSystem>(options);
}

}  // namespace zortana::dialog
