#pragma once
// The signals the terminal dialog takes while it holds the terminal, and only those: a
// signal the host handles stays the host's (unless it asks otherwise), an ignored one
// stays ignored.
//
// - A signal whose default action ends the process (HUP, INT, TERM, QUIT, USR1, USR2,
//   ALRM, VTALRM, PROF, XCPU, XFSZ, POLL, PWR, STKFLT, PIPE and the real-time signals)
//   and that is at its default is caught, so the loop can put the terminal back before
//   the signal goes on to its default action. With HandledSignals::End those the host
//   handles are caught as well and then go on to the host's handler.
// - SIGTSTP at its default is caught, so the loop can put the terminal back before the
//   process stops; SIGCONT at its default is caught, so the loop redraws after it.
// - SIGWINCH is left to curses, which catches it when it is at its default; its action
//   before the dialog comes back after it.
//
// The handlers only write the signal's number into a pipe the loop polls.

#include <array>
#include <csignal>
#include <cstddef>
#include <optional>

#include "dialog/WindowOptions.h"

namespace zortana::dialog::tty {

class SignalRelay {
 public:
  // What a caught signal asks of the dialog.
  enum class Request {
    End,      // put the terminal back, then pass_on()
    Suspend,  // put the terminal back, stop_process(), then redraw
    Redraw,   // the process was continued: take the terminal again and redraw
  };
  struct Caught {
    int signal = 0;
    Request request = Request::End;
  };

  // Installs the catching handlers. Throws std::system_error when the wake-up pipe
  // cannot be made.
  explicit SignalRelay(HandledSignals handled);
  ~SignalRelay();
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  // Becomes readable when a signal was caught.
  int wake_fd() const { return read_fd_; }
  // The signal caught since the last call, if any.
  std::optional<Caught> take();
  // Puts the previous handlers back (again is harmless).
  void restore();
  // Restores, then raises the signal under the previous handler. Returns only when
  // that handler returns.
  void pass_on(int signal);
  // Stops the process as SIGTSTP's default action does, and catches SIGTSTP again once
  // the process is continued.
  void stop_process();

 private:
  struct Watched {
    int signal = 0;
    Request request = Request::End;
    struct sigaction previous {};
    bool installed = false;  // caught here
    bool lent = false;       // left to curses, put back by restore()
  };

  void watch(int signal, Request request, HandledSignals handled);
  void lend(int signal);
  Watched* find(int signal);

  // Room for the fifteen ending signals, the two of job control, SIGWINCH and every
  // real-time one (SIGRTMIN and SIGRTMAX are known only at run time).
  static constexpr std::size_t kMaxSignals = 15 + 2 + 1 + 33;
  std::array<Watched, kMaxSignals> watched_{};
  std::size_t count_ = 0;
  int read_fd_ = -1;
  int write_fd_ = -1;
};

}  // namespace zortana::dialog::tty
