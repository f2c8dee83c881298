#include "cli/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace zortana::cli {
namespace {

constexpr std::size_t kMaxFiles = 4;
constexpr std::size_t kMaxPath = 4096;
// Written before the dialog runs (with the signals held) and read only by the handlers.
std::array<std::array<char, kMaxPath>, kMaxFiles> g_files{};

// Faults of the program itself, and abort(): cleaned up, then the default action.
constexpr std::array kFaults{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process; the real-time signals join
// them at run time (their numbers are known only then).
constexpr std::array kStops{SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                            SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL,
                            SIGPWR,  SIGSTKFLT, SIGSYS,  SIGTRAP, SIGPIPE};

// A stack of its own for the fault handler, so a stack overflow still cleans up.
alignas(16) char g_fault_stack[64 * 1024];

bool is_fault(int signal_number) {
  for (const int f : kFaults) {
    if (f == signal_number) return true;
  }
  return false;
}

void on_stop(int signal_number, siginfo_t* info, void*) {
  // The kernel's own SIGPIPE for a write to a broken pipe comes as SI_USER from this
  // process (raise() gives SI_TKILL, another process its own pid): the write then fails
  // with EPIPE, which the writer reports.
  if (signal_number == SIGPIPE && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == ::getpid()) {
    return;
  }
  remove_prepared_files();
  ::_exit(128 + signal_number);
}

void on_fault(int signal_number, siginfo_t*, void*) {
  remove_prepared_files();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal_number, &fallback, nullptr);
  // Held while the handler runs, so it comes on return; a real fault instead repeats
  // when the instruction runs again. Either way the default action ends the process.
  ::raise(signal_number);
}

// Calls each(signal) for every signal the handlers stand for.
template <typename Each>
void for_each_signal(Each each) {
  for (const int s : kStops) each(s);
  for (const int s : kFaults) each(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
}

}  // namespace

void remove_prepared_files() {
  const int saved = errno;
  for (auto& path : g_files) {
    if (path[0] != '\0') ::unlink(path.data());
  }
  errno = saved;
}

void install_stop_handlers() {
  stack_t stack{};
  stack.ss_sp = g_fault_stack;
  stack.ss_size = sizeof g_fault_stack;
  ::sigaltstack(&stack, nullptr);
  for_each_signal([](int s) {
    struct sigaction before {};
    if (::sigaction(s, nullptr, &before) != 0) return;
    if (before.sa_handler == SIG_IGN) return;  // the parent's choice stands
    struct sigaction action {};
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    if (is_fault(s)) {
      action.sa_sigaction = on_fault;
      action.sa_flags |= SA_ONSTACK;
    } else {
      action.sa_sigaction = on_stop;
    }
    // Nothing else interrupts the clean-up.
    sigfillset(&action.sa_mask);
    ::sigaction(s, &action, nullptr);
  });
}

void remove_on_stop(const char* path) {
  if (std::strlen(path) >= kMaxPath) return;
  for (auto& slot : g_files) {
    if (slot[0] == '\0') {
      std::strcpy(slot.data(), path);
      return;
    }
  }
}

void forget_on_stop(const char* path) {
  for (auto& slot : g_files) {
    if (std::strcmp(slot.data(), path) == 0) slot[0] = '\0';
  }
}

namespace {

sigset_t* saved_mask(unsigned char* storage) {
  return std::launder(reinterpret_cast<sigset_t*>(storage));
}

}  // namespace

HeldStopSignals::HeldStopSignals() {
  static_assert(sizeof(sigset_t) <= sizeof saved_ &&
                alignof(sigset_t) <= alignof(std::max_align_t));
  sigset_t held;
  sigemptyset(&held);
  for_each_signal([&held](int s) {
    if (!is_fault(s)) sigaddset(&held, s);
  });
  ::pthread_sigmask(SIG_BLOCK, &held, new (saved_) sigset_t);
}

HeldStopSignals::~HeldStopSignals() {
  ::pthread_sigmask(SIG_SETMASK, saved_mask(saved_), nullptr);
}

}  // namespace zortana::cli
