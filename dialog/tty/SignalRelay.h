#pragma once
// Catches SIGINT, SIGTERM and SIGHUP while the dialog holds the terminal, so the loop
// can restore the terminal first and then hand the signal to the handler that was
// installed before (the host's, or the default action).

#include <array>
#include <csignal>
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
  static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::array<bool, kSignals.size()> installed_{};
  int read_fd_ = -1;
  int write_fd_ = -1;
};

}  // namespace zortana::dialog::tty
