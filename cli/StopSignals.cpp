#include "cli/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "cli/ExitStatus.h"

namespace zortana::cli {
namespace {

constexpr std::size_t kMaxFiles = 4;
constexpr std::size_t kMaxPath = 4096;
// Written before the dialog runs and read only by the handler.
std::array<std::array<char, kMaxPath>, kMaxFiles> g_files{};

}  // namespace

void remove_prepared_files() {
  for (auto& path : g_files) {
    if (path[0] != '\0') ::unlink(path.data());
  }
}

namespace {

void on_stop(int signal_number) {
  remove_prepared_files();
  ::_exit(signal_number == SIGINT ? kExitInterrupted : kExitTerminated);
}

// A library that aborts (Qt does when it cannot reach its display) still leaves no
// temporary file behind; the process then ends by the abort as it would have.
void on_abort(int signal_number) {
  remove_prepared_files();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void install_stop_handlers() {
  struct sigaction action {};
  action.sa_handler = on_stop;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  struct sigaction abort_action {};
  abort_action.sa_handler = on_abort;
  sigemptyset(&abort_action.sa_mask);
  ::sigaction(SIGABRT, &abort_action, nullptr);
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

}  // namespace zortana::cli
