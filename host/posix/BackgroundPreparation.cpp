/*
 * Runs one piece of work on a detached helper thread and lets others wait for it through a single
 * atomic state. start() moves Idle to Running, finish() moves Running to Done, and a forked child
 * turns Running into Abandoned.
 */
#include "host/posix/BackgroundPreparation.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "dialog/posix/SignalFreeThread.h"

namespace zortana::runtime {
namespace {

BackgroundPreparation g_qt_preparation;
// A destructor run at exit could end the object while the helper thread still uses it.
static_assert(std::is_trivially_destructible_v<BackgroundPreparation>);

void qt_preparation_forked() {
  g_qt_preparation.forked_child();
}

void wait_for_qt_preparation_at_exit() {
  g_qt_preparation.wait();
}

}  // namespace

bool BackgroundPreparation::start(std::function<void()> work) {
  int idle = int(State::Idle);
  // Of two threads starting at once, one wins the exchange; the other returns true at once,
  // perhaps while the work still runs.
  if (!state_.compare_exchange_strong(idle, int(State::Running), std::memory_order_acq_rel)) {
    return true;  // started before (or abandoned in a fork): never twice
  }
  started_in_.store(::getpid(), std::memory_order_release);
  if (this == &g_qt_preparation) {
    // A failed start goes back to Idle and may be tried again, so the handlers are guarded against
    // being registered twice.
    static std::once_flag handlers;
    std::call_once(handlers, [] {
      ::pthread_atfork(nullptr, nullptr, &qt_preparation_forked);
      std::atexit(&wait_for_qt_preparation_at_exit);
    });
  }
  try {
    dialog::signal_free_thread([this, work = std::move(work)] {
      work();
      finish();
    }).detach();
  } catch (const std::system_error&) {
    started_in_.store(0, std::memory_order_release);
    state_.store(int(State::Idle), std::memory_order_release);
    // Wakes a waiter that saw Running before the thread failed to start.
    state_.notify_all();
    return false;
  }
  return true;
}

void BackgroundPreparation::finish() {
  int running = int(State::Running);
  // A child's copy never gets here: the helper thread stayed in the parent.
  state_.compare_exchange_strong(running, int(State::Done), std::memory_order_acq_rel);
  state_.notify_all();
}

void BackgroundPreparation::wait() const {
  for (int now = state_.load(std::memory_order_acquire); now == int(State::Running);
       now = state_.load(std::memory_order_acquire)) {
    state_.wait(now, std::memory_order_acquire);
  }
}

void BackgroundPreparation::forked_child() {
  int running = int(State::Running);
  // Only Running changes; a child forked before the start or after the end keeps Idle or Done.
  state_.compare_exchange_strong(running, int(State::Abandoned), std::memory_order_acq_rel);
}

BackgroundPreparation& qt_preparation() {
  return g_qt_preparation;
}

}  // namespace zortana::runtime
