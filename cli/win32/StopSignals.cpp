#include "cli/StopSignals.h"

#include <windows.h>

#include <array>
#include <csignal>
#include <cwchar>

#include "cli/ExitStatus.h"
#include "cli/win32/WideText.h"
#include "runtime/Lock.h"

namespace zortana::cli {
namespace {

constexpr std::size_t kMaxFiles = 4;
constexpr std::size_t kMaxPath = 32768;  // the longest name the wide functions take
// Written by the main thread while it holds g_files_lock, read by the console handler
// (which runs in a thread of its own) under the same lock.
std::array<std::array<wchar_t, kMaxPath>, kMaxFiles> g_files{};
runtime::Lock g_files_lock;
// How deep the main thread's HeldStopSignals are nested (the lock is not recursive).
int g_held_depth = 0;

// Ctrl+C, Ctrl+Break, the console closed, logoff, shutdown: as SIGINT on POSIX. The
// system ends the process when the handler returns, so it ends it itself.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      const runtime::Held held(g_files_lock);
      remove_prepared_files();
      ExitProcess(kExitInterrupted);
    }
    default:
      return FALSE;
  }
}

// A crash: the files go, then the system's own handling (a report, the crash status).
// No lock: the thread that crashed may hold it.
LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
  remove_prepared_files();
  return EXCEPTION_CONTINUE_SEARCH;
}

// abort(): the files go, then the C library's default ending.
void on_abort(int signal_number) {
  remove_prepared_files();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

// A file that is still open (without FILE_SHARE_DELETE nobody could) goes when its last
// handle closes, which ExitProcess does.
void remove_prepared_files() {
  const DWORD saved = GetLastError();
  for (auto& path : g_files) {
    if (path[0] != L'\0') DeleteFileW(path.data());
  }
  SetLastError(saved);
}

// A process started with Ctrl+C ignored gets no CTRL_C_EVENT, so the parent's choice stands.
void install_stop_handlers() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
  SetUnhandledExceptionFilter(on_crash);
  std::signal(SIGABRT, on_abort);
}

void remove_on_stop(const char* path) {
  const std::wstring wide = wide_text(path);
  if (wide.size() >= kMaxPath) return;
  for (auto& slot : g_files) {
    if (slot[0] == L'\0') {
      std::wmemcpy(slot.data(), wide.c_str(), wide.size() + 1);
      return;
    }
  }
}

void forget_on_stop(const char* path) {
  const std::wstring wide = wide_text(path);
  for (auto& slot : g_files) {
    if (std::wcscmp(slot.data(), wide.c_str()) == 0) slot[0] = L'\0';
  }
}

HeldStopSignals::HeldStopSignals() {
  if (g_held_depth++ == 0) g_files_lock.lock();
}

HeldStopSignals::~HeldStopSignals() {
  if (--g_held_depth == 0) g_files_lock.unlock();
}

}  // namespace zortana::cli
