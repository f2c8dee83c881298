#pragma once
// A helper thread of zortana's own that takes no asynchronous signals: they stay with the
// process's own threads (a host's handlers, the command line's stop signals held back
// while it puts a file in place). It inherits every signal blocked from its start.

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace zortana::dialog {

// Starts `work` on such a thread; throws std::system_error as std::thread does. The
// calling thread's signal mask is as it was when this returns or throws.
template <typename Work>
std::thread signal_free_thread(Work&& work) {
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  try {
    std::thread thread(std::forward<Work>(work));
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    throw;
  }
}

}  // namespace zortana::dialog
