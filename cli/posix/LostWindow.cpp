#include "cli/LostWindow.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "cli/ExitStatus.h"
#include "cli/StopSignals.h"

namespace zortana::cli {
namespace {

std::atomic<bool> g_watching{false};
bool g_hook_registered = false;
// The line, prepared before the window opens; the hook only writes it.
char g_line[160] = {};

// Runs inside exit(): nothing here allocates or touches the window system.
extern "C" void on_exit_during_window() {
  if (!g_watching.exchange(false)) return;
  remove_prepared_files();
  (void)!::write(STDERR_FILENO, g_line, std::strlen(g_line));
  ::_exit(kExitUnavailable);
}

}  // namespace

LostWindowWatch::LostWindowWatch(bool real_window, std::string_view backend) {
  if (!real_window) return;
  static constexpr std::string_view kHead = "zortana: --backend ";
  static constexpr std::string_view kTail = ": the display connection was lost; nobody answered\n";
  if (kHead.size() + backend.size() + kTail.size() >= sizeof g_line) return;
  char* at = g_line;
  for (std::string_view part : {kHead, backend, kTail})
    at = std::copy(part.begin(), part.end(), at);
  *at = '\0';
  // atexit hooks run last registered first, so a hook registered now runs before the
  // exit handlers of the libraries loaded earlier. It stays registered for the
  // process; a run after this one arms it again.
  if (!g_hook_registered) g_hook_registered = std::atexit(on_exit_during_window) == 0;
  armed_ = g_hook_registered;
  g_watching = armed_;
}

LostWindowWatch::~LostWindowWatch() {
  if (armed_) g_watching = false;
}

}  // namespace zortana::cli
