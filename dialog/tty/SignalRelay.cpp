#include "dialog/tty/SignalRelay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zortana::dialog::tty {
namespace {

// The write end of the wake-up pipe of the relay that is installed (one at a time).
volatile std::sig_atomic_t g_wake_fd = -1;

extern "C" void on_signal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (g_wake_fd >= 0) (void)!write(g_wake_fd, &byte, 1);
  errno = saved;
}

}  // namespace

SignalRelay::SignalRelay() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  g_wake_fd = write_fd_;
  struct sigaction catching {};
  catching.sa_handler = on_signal;
  sigemptyset(&catching.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = sigaction(kSignals[i], &catching, nullptr) == 0;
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
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
    installed_[i] = false;
  }
}

void SignalRelay::pass_on(int signal) {
  restore();
  raise(signal);
}

}  // namespace zortana::dialog::tty
