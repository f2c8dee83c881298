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

struct sigaction catching() {
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  return action;
}

bool is_default(const struct sigaction& a) {
  return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_DFL;
}

bool is_ignored(const struct sigaction& a) {
  return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_IGN;
}

}  // namespace

SignalRelay::SignalRelay(HandledSignals handled) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  g_wake_fd = write_fd_;
  for (const int s : kEnding) watch(s, Request::End, handled);
  for (int s = SIGRTMIN; s <= SIGRTMAX && count_ < kMaxSignals; ++s) {
    watch(s, Request::End, handled);
  }
  // Stopping and going on stay the host's when it handles them.
  watch(SIGTSTP, Request::Suspend, HandledSignals::Continue);
  watch(SIGCONT, Request::Redraw, HandledSignals::Continue);
  lend(SIGWINCH);
}

SignalRelay::~SignalRelay() {
  restore();
  g_wake_fd = -1;
  close(read_fd_);
  close(write_fd_);
}

// Catches the signal when it is at its default, or handled and the host's handlers end
// the dialog; never when it is ignored.
void SignalRelay::watch(int signal, Request request, HandledSignals handled) {
  if (count_ == kMaxSignals) return;
  Watched& w = watched_[count_++];
  w.signal = signal;
  w.request = request;
  if (sigaction(signal, nullptr, &w.previous) != 0 || is_ignored(w.previous)) return;
  if (!is_default(w.previous) && handled == HandledSignals::Continue) return;
  const struct sigaction action = catching();
  w.installed = sigaction(signal, &action, nullptr) == 0;
}

// Remembers the action of a signal curses may take, to put it back after the dialog.
void SignalRelay::lend(int signal) {
  if (count_ == kMaxSignals) return;
  Watched& w = watched_[count_++];
  w.signal = signal;
  w.lent = sigaction(signal, nullptr, &w.previous) == 0;
}

SignalRelay::Watched* SignalRelay::find(int signal) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (watched_[i].signal == signal) return &watched_[i];
  }
  return nullptr;
}

std::optional<SignalRelay::Caught> SignalRelay::take() {
  unsigned char byte = 0;
  if (read(read_fd_, &byte, 1) != 1) return std::nullopt;
  const Watched* w = find(int{byte});
  return Caught{int{byte}, w != nullptr ? w->request : Request::End};
}

void SignalRelay::restore() {
  for (std::size_t i = 0; i < count_; ++i) {
    Watched& w = watched_[i];
    if (w.installed || w.lent) sigaction(w.signal, &w.previous, nullptr);
    w.installed = false;
    w.lent = false;
  }
}

void SignalRelay::pass_on(int signal) {
  restore();
  raise(signal);
}

void SignalRelay::stop_process() {
  Watched* w = find(SIGTSTP);
  if (w == nullptr || !w->installed) return;
  sigaction(SIGTSTP, &w->previous, nullptr);
  // To the process, as a terminal's Ctrl+Z is: whichever thread takes it stops them all,
  // and kill returns once the process is continued.
  kill(getpid(), SIGTSTP);
  const struct sigaction action = catching();
  sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace zortana::dialog::tty
