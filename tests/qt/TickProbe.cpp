// Prints when each tick of a 10-second countdown reached the entry, measured from the
// moment TIMER was started: a figure for the timer's precision, not a test.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "dialog/FormRuntime.h"
#include "dialog/qt/QtWindowSystem.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/RecordRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes its readings from inside the form's own notifications, while do_modal is still running,
// and leaves the arithmetic and printing until the form has ended, so that neither delays a tick.
// The steady clock keeps changes to the system time out of the figures.
class TickTimes final : public zortana::dialog::FormObserver {
 public:
  void on_operation(const zortana::dialog::OperationRecord& op) override {
    // Only the first TimerEnabled operation sets the origin; a later one would move it and falsify
    // the offsets of ticks already recorded.
    if (op.op == zortana::dialog::Operation::TimerEnabled && !started) started = Clock::now();
  }
  void on_delivery(std::int32_t control, std::int32_t event) override {
    if (control == zortana::dialog::control_id(zortana::dialog::Control::TIMER) &&
        event == zortana::dialog::kEventTick) {
      ticks.push_back(Clock::now());
    }
  }
  std::optional<Clock::time_point> started;
  std::vector<Clock::time_point> ticks;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zortana::record::RecordBuffer bytes = zortana::record::blank_record();
  zortana::runtime::RecordRegistry::instance().share(zortana::record::kRecordName, bytes);
  zortana::record::ExchangeRecord rec(bytes.data());
  rec.set_integer(zortana::record::Field::COUNTDOWN_SECONDS, 10);
  rec.set_integer(zortana::record::Field::BUTTON_SET, 0);
  // Declared before the form, which holds a plain pointer to it, so the window is destroyed after
  // the form.
  auto window = zortana::dialog::make_qt_window_system({{}, false});
  zortana::dialog::FormRuntime form(&zortana::events::entry, window.get());
  TickTimes times;
  form.set_observer(&times);
  form.do_modal();
  double worst = 0;
  for (std::size_t k = 0; k < times.ticks.size(); ++k) {
    const double ms =
        std::chrono::duration<double, std::milli>(times.ticks[k] - *times.started).count();
    // Tick k + 1 is due k + 1 seconds after the start: a third tick at 3004.2 ms is off by +4.2
    // ms. Measuring from the start, not from the previous tick, lets accumulated drift show.
    const double off = ms - 1000.0 * double(k + 1);
    worst = std::max(worst, std::abs(off));
    std::printf("tick %2zu at %9.3f ms (%+.3f ms)\n", k + 1, ms, off);
  }
  std::printf("worst offset %.3f ms over %zu ticks\n", worst, times.ticks.size());
  // The exit code reflects only the number of ticks, however imprecise they were.
  return times.ticks.size() == 10 ? 0 : 1;
}
