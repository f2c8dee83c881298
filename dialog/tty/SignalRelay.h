#pragma once
// Catches, while the dialog holds the terminal, every asynchronous signal whose default
// action ends the process (HUP, INT, TERM, QUIT, USR1, USR2, ALRM, VTALRM, PROF, XCPU,
// XFSZ, POLL, PWR, STKFLT, PIPE and the real-time signals), so the loop can restore the
// terminal first and then hand the signal to the handler that was installed before
// (the host's, or the default action). A signal that was ignored stays ignored.

#include <array>
#include <csignal>
#include <cstddef>
#include <optional>

namespace zortana::dialog::tty {

class SignalRelay {
 public:
  // Installs the catching handlers; a signal that was ignored stays ignored.
  // Throws std::system_error when the wake-up pipe cannot be made.
  SignalRelay();
  ~SignalRelay();
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  // Becomes readable when a signal was caught.
  int wake_fd() const { return read_fd_; }
  // The signal caught since the last call, if any.
  std::optional<int> take();
  // Puts the previous handlers back (again is harmless).
  void restore();
  // Restores, then raises the signal under the previous handler. Returns only when
  // that handler returns.
  void pass_on(int signal);

 private:
  // Room for the fifteen named signals and every real-time one (SIGRTMIN and
  // SIGRTMAX are known only at run time).
  static constexpr std::size_t kMaxSignals = 15 + 33;
  std::array<int, kMaxSignals> signals_{};
  std::size_t count_ = 0;
  std::array<struct sigaction, kMaxSignals> previous_{};
  std::array<bool, kMaxSignals> installed_{};
  int read_fd_ = -1;
  int write_fd_ = -1;
};

}  // namespace zortana::dialog::tty
