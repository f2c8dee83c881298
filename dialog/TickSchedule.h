#pragma once
// When the countdown timer's ticks are due: tick k at start + k intervals, so a late
// delivery never pushes the ticks after it. Window systems arm their timers from it.

#include <chrono>
#include <cstdint>

namespace zortana::dialog {

class TickSchedule {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TickSchedule(std::chrono::milliseconds interval) : interval_(interval) {}

  void start(Clock::time_point now) {
    start_ = now;
    next_ = 1;
    running_ = true;
    held_ = false;
  }
  void stop() {
    running_ = false;
    held_ = false;
  }
  bool running() const { return running_; }
  // Holds a running schedule while nobody can see the countdown: the wait left until the
  // next tick is kept, and resume() goes on with it from its own instant.
  void hold(Clock::time_point now) {
    if (!running_ || held_) return;
    left_ = now < due() ? due() - now : Clock::duration::zero();
    held_ = true;
  }
  void resume(Clock::time_point now) {
    if (!held_) return;
    start_ = now + left_ - interval_ * next_;
    held_ = false;
  }
  // Running and not held: a tick falls due.
  bool ticking() const { return running_ && !held_; }
  // The instant the next tick is due.
  Clock::time_point due() const { return start_ + interval_ * next_; }
  // The tick that was due has been delivered.
  void advance() { ++next_; }
  // Whole milliseconds from now until the next tick, rounded up; 0 when it is overdue.
  std::chrono::milliseconds wait_from(Clock::time_point now) const {
    if (now >= due()) return std::chrono::milliseconds{0};
    return std::chrono::ceil<std::chrono::milliseconds>(due() - now);
  }

 private:
  std::chrono::milliseconds interval_;
  Clock::time_point start_{};
  std::int64_t next_ = 1;
  bool running_ = false;
  bool held_ = false;
  Clock::duration left_{};
};

}  // namespace zortana::dialog
