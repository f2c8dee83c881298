#pragma once
// Signals during a run: every signal whose default action ends the process leaves the
// record file as it was (the temporary files a run prepared are removed) and ends the
// run with 128 + the signal number. A signal the parent ignored stays ignored. A SIGPIPE
// the kernel raises for a write to a broken pipe does not end the run: that write fails
// with EPIPE and is reported as an output error; a SIGPIPE sent by a process ends it like
// the rest. The synchronous faults (SEGV, BUS, FPE, ILL) and ABRT end it by the default
// action after the clean-up, so a core dump stays possible. The handlers do only
// async-signal-safe work and work when a backend re-raises a signal it caught with
// raise() after restoring the previous handler.
//
// On Windows the stops are console events: Ctrl+C, Ctrl+Break and closing the console
// (or logging off, shutting down) remove the prepared files and end the run with 130,
// as SIGINT does; a crash (an unhandled exception) removes them before the system
// ends the process. One implementation per platform: cli/posix/, cli/win32/.

#include <cstddef>

namespace zortana::cli {

// Installs the handlers (with sigaction) for every such signal not ignored at the first
// call.
void install_stop_handlers();
// A prepared temporary file the handlers remove; at most a few per run.
void remove_on_stop(const char* path);
void forget_on_stop(const char* path);
// Removes every prepared temporary file now; async-signal-safe, for any way out that
// ends the run without an answer.
void remove_prepared_files();

// Holds back the stop signals (in this thread) while a temporary file is made or put in
// place, so a signal comes before or after it, never between its steps. On Windows the
// console handler waits for it instead; only the main thread holds it there.
class HeldStopSignals {
 public:
  HeldStopSignals();
  ~HeldStopSignals();
  HeldStopSignals(const HeldStopSignals&) = delete;
  HeldStopSignals& operator=(const HeldStopSignals&) = delete;

 private:
  // The platform's saved state: the signal mask on POSIX.
  alignas(std::max_align_t) unsigned char saved_[128] = {};
};

}  // namespace zortana::cli
