#pragma once
// Work done once per process on a helper thread ahead of the moment it is needed, which
// waits for it there: the Qt window made ready before a host's first DoModal. A waiter
// never races the work. A child forked while the work runs has no helper thread, so it
// never waits for one: its preparation counts as abandoned. Process exit waits for
// running work, so that libraries are not torn down under it.

#include <sys/types.h>

#include <atomic>
#include <functional>

namespace zortana::runtime {

class BackgroundPreparation {
 public:
  enum class State : int {
    Idle,       // never started in this process
    Running,    // the helper thread has not finished
    Done,       // finished, in this process or before the fork that made it
    Abandoned,  // this process was forked while the work ran in its parent
  };

  // Starts `work` on a helper thread (one that takes no signals) if nothing was started
  // before; false (and still Idle) when no thread can be made. Any thread may call it.
  bool start(std::function<void()> work);
  // Returns once the work is not running (at once unless it is Running).
  void wait() const;
  State state() const { return State(state_.load(std::memory_order_acquire)); }
  // The process the work ran in (0 before a start).
  pid_t started_in() const { return started_in_.load(std::memory_order_acquire); }

  // For the fork handler of the instance below, and for tests: this process is a child
  // forked from the one the work runs in.
  void forked_child();

 private:
  void finish();

  std::atomic<int> state_{int(State::Idle)};
  std::atomic<pid_t> started_in_{0};
};

// The process's preparation of the Qt window. It is never destroyed (trivially
// destructible), so a helper thread still running at exit finds it whole.
BackgroundPreparation& qt_preparation();

}  // namespace zortana::runtime
