#include "cli/win32/DesktopProbe.h"

#include <windows.h>

#include "cli/win32/WideText.h"

namespace zortana::cli {

std::optional<std::string> win32_desktop_problem() {
  USEROBJECTFLAGS flags{};
  const HWINSTA station = GetProcessWindowStation();
  if (station != nullptr &&
      GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
      (flags.dwFlags & WSF_VISIBLE) == 0) {
    return std::string("the window station is not interactive, so nobody would see the dialog");
  }
  // A window of a system class, never shown, is what any window of the dialog needs too.
  const HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
  if (probe == nullptr) {
    return "no window can be made here: " + system_message(GetLastError());
  }
  DestroyWindow(probe);
  return std::nullopt;
}

}  // namespace zortana::cli
