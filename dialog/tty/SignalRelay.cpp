#include "dialog/tty/SignalRelay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zortana::dialog::tty {
namespace {

// The write end of the wake-up pipe of the relay that is installed (one at a time).
volatile std::sig_atomic_t g_wake_fd = -1;

extern "C" void on_signal(int signal, siginfo_t* info, void*) {
  // The kernel's own SIGPIPE for a write to a pipe nobody reads (SI_USER from this very
  // process) is not a stop: that write fails with EPIPE and its writer reports it.
  if (signal == SIGPIPE && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == getpid()) {
    return;
  }
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (g_wake_fd >= 0) (void)!write(g_wake_fd, &byte, 1);
  errno = saved;
}

// The named signals whose default action ends the process; the real-time ones follow.
constexpr std::array<int, 15> kEnding{SIGHUP,  SIGINT,  SIGTERM,   SIGQUIT,   SIGUSR1,
                                      SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,   SIGXCPU,
                                      SIGXFSZ, SIGPOLL, SIGPWR,    SIGSTKFLT, SIGPIPE};

}  // namespace

SignalRelay::SignalRelay() {
  for (const int s : kEnding) signals_[count_++] = s;
  for (int s = SIGRTMIN; s <= SIGRTMAX && count_ < kMaxSignals; ++s) signals_[count_++] = s;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  g_wake_fd = write_fd_;
  struct sigaction catching {};
  catching.sa_sigaction = on_signal;
  catching.sa_flags = SA_SIGINFO;
  sigemptyset(&catching.sa_mask);
  for (std::size_t i = 0; i < count_; ++i) {
    sigaction(signals_[i], nullptr, &previous_[i]);
    if ((previous_[i].sa_flags & SA_SIGINFO) == 0 && previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(signals_[i], &catching, nullptr) == 0;
  }
}

SignalRelay::~SignalRelay() {
  restore();
  g_wake_fd = -1;
  close(read_fd_);
  close(write_fd_);
}

std::optional<int> SignalRelay::take() {
  unsigned char byte = 0;
  if (read(read_fd_, &byte, 1) == 1) return int{byte};
  return std::nullopt;
}

void SignalRelay::restore() {
  for (std::size_t i = 0; i < count_; ++i) {
    if (installed_[i]) sigaction(signals_[i], &previous_[i], nullptr);
    installed_[i] = false;
  }
}

void SignalRelay::pass_on(int signal) {
  restore();
  raise(signal);
}

}  // namespace zortana::dialog::tty
