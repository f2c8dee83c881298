#pragma once
// When the countdown timer's next tick is due: tick k falls at start + k intervals,
// so a late delivery never shifts the ticks after it.

#include <chrono>
#include <cstdint>
#include <optional>

namespace zortana::dialog::tty {

class TickDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  void start(Clock::time_point now, std::chrono::milliseconds interval) {
    start_ = now;
    interval_ = interval;
    next_ = 1;
    running_ = true;
  }
  void stop() { running_ = false; }
  bool running() const { return running_; }

  // The instant the next tick is due.
  Clock::time_point due() const { return start_ + interval_ * next_; }
  // The due tick has been delivered.
  void advance() { ++next_; }
  // Milliseconds to wait from now for the next tick, rounded up; nothing when stopped.
  std::optional<int> wait_ms(Clock::time_point now) const {
    if (!running_) return std::nullopt;
    if (now >= due()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due() - now).count());
  }

 private:
  Clock::time_point start_{};
  std::chrono::milliseconds interval_{1000};
  std::int64_t next_ = 1;
  bool running_ = false;
};

}  // namespace zortana::dialog::tty
