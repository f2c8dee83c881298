/*
 * Looks up the newer user32 DPI functions at run time, so the program still loads on systems
 * without them, and falls back to older calls. The constructor and destructor of
 * PerMonitorAwareness form a pair that must run on the same thread, since the awareness is set per
 * thread.
 */
#include "dialog/win32/DpiAwareness.h"

#include <windows.h>

namespace zortana::dialog {
namespace {

using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// A user32 function that older systems lack, or null.
template <typename F>
F user32(const char* name) {
  HMODULE user = GetModuleHandleW(L"user32.dll");
  if (user == nullptr) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user, name)));
}

}  // namespace

PerMonitorAwareness::PerMonitorAwareness() {
  const auto set = user32<SetContext>("SetThreadDpiAwarenessContext");
  if (set == nullptr) return;
  DPI_AWARENESS_CONTEXT before = set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // A null result means the context was refused and the thread left as it was; if both are
  // refused, previous_ stays null and the destructor does nothing.
  if (before == nullptr) before = set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  previous_ = before;
}

PerMonitorAwareness::~PerMonitorAwareness() {
  if (previous_ == nullptr) return;
  if (const auto set = user32<SetContext>("SetThreadDpiAwarenessContext")) {
    set(static_cast<DPI_AWARENESS_CONTEXT>(previous_));
  }
}

int window_dpi(void* window) {
  if (window != nullptr) {
    if (const auto for_window = user32<DpiForWindow>("GetDpiForWindow")) {
      const UINT dpi = for_window(static_cast<HWND>(window));
      if (dpi != 0) return static_cast<int>(dpi);
    }
  }
  if (const auto for_system = user32<DpiForSystem>("GetDpiForSystem")) {
    return static_cast<int>(for_system());
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

Size frame_size(Size client, unsigned long style, unsigned long ex_style, int dpi) {
  RECT r{0, 0, client.width, client.height};
  const auto adjust = user32<AdjustForDpi>("AdjustWindowRectExForDpi");
  if (adjust == nullptr || !adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    AdjustWindowRectEx(&r, style, FALSE, ex_style);
  }
  // The adjusted left and top can lie below zero: with an 8-pixel side frame a client width of 363
  // runs from -8 to 371, so 379.
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace zortana::dialog
