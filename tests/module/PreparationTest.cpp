// The helper-thread preparation behind zortana_prepare: its work runs once, on a thread
// that takes no signals, a waiter returns only after the work has finished, and a child
// forked while the work runs never waits for a helper thread it does not have.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "host/posix/BackgroundPreparation.h"

namespace {

using zortana::runtime::BackgroundPreparation;
using State = BackgroundPreparation::State;

// The work of a preparation held until the test lets it go.
struct HeldWork {
  std::latch release{1};
  std::atomic<int> runs{0};
  std::atomic<bool> finished{false};
  auto work() {
    return [this] {
      ++runs;
      release.wait();
      finished = true;
    };
  }
};

// Runs `in_child` in a forked child and returns its exit status (it returns a bool).
template <typename F>
int in_forked_child(F in_child) {
  const pid_t child = fork();
  if (child == 0) std::_Exit(in_child() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(BackgroundPreparation, WaitBeforeAnyStartReturnsAtOnce) {
  const BackgroundPreparation preparation;
  preparation.wait();
  EXPECT_EQ(preparation.state(), State::Idle);
}

TEST(BackgroundPreparation, AWaiterReturnsOnlyAfterTheWorkHasFinished) {
  BackgroundPreparation preparation;
  HeldWork held;
  ASSERT_TRUE(preparation.start(held.work()));
  EXPECT_EQ(preparation.state(), State::Running);
  std::atomic<bool> waited{false};
  bool finished_when_waited = false;
  std::thread waiter([&] {
    preparation.wait();
    finished_when_waited = held.finished;
    waited = true;
  });
  // However long the work is held, the waiter stays waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(waited);
  held.release.count_down();
  waiter.join();
  EXPECT_TRUE(finished_when_waited);
  EXPECT_EQ(preparation.state(), State::Done);
}

TEST(BackgroundPreparation, StartsItsWorkOnceWhateverThreadsAskAgain) {
  BackgroundPreparation preparation;
  HeldWork held;
  std::thread others[4];
  for (std::thread& t : others)
    t = std::thread([&] { EXPECT_TRUE(preparation.start(held.work())); });
  for (std::thread& t : others) t.join();
  held.release.count_down();
  preparation.wait();
  EXPECT_TRUE(preparation.start(held.work()));  // after it finished: still not again
  preparation.wait();
  EXPECT_EQ(held.runs, 1);
  EXPECT_EQ(preparation.started_in(), getpid());
}

// The host's signals are never handled on the helper thread.
TEST(BackgroundPreparation, ItsThreadTakesNoSignals) {
  BackgroundPreparation preparation;
  std::atomic<bool> blocked_all{false};
  ASSERT_TRUE(preparation.start([&] {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    bool all = true;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGALRM, SIGUSR1, SIGWINCH}) {
      all = all && sigismember(&mask, signal) == 1;
    }
    blocked_all = all;
  }));
  preparation.wait();
  EXPECT_TRUE(blocked_all);
  // The caller's own mask is as it was.
  sigset_t mine;
  pthread_sigmask(SIG_BLOCK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGINT), 0);
}

TEST(BackgroundPreparation, AChildForkedWhileItRunsNeverWaitsForIt) {
  // The process's own preparation, whose fork handler marks the child's copy.
  BackgroundPreparation& preparation = zortana::runtime::qt_preparation();
  HeldWork held;
  ASSERT_TRUE(preparation.start(held.work()));
  const int child = in_forked_child([&] {
    preparation.wait();  // would wait for ever for a thread that is not there
    return preparation.state() == State::Abandoned && preparation.started_in() == getppid();
  });
  EXPECT_EQ(child, 0);
  EXPECT_EQ(preparation.state(), State::Running);  // the parent's own goes on
  held.release.count_down();
  preparation.wait();
  EXPECT_EQ(preparation.state(), State::Done);
  // Forked after it finished, a child has what it prepared.
  EXPECT_EQ(in_forked_child([&] { return preparation.state() == State::Done; }), 0);
}

}  // namespace
