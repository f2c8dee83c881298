#include "dialog/win32/TipWindow.h"

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

namespace zortana::dialog {
namespace {

using InitControls = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// COMCTL32 with its tooltip class registered; loaded once, kept for the process.
bool tooltip_class_ready() {
  static const bool ready = [] {
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    if (comctl == nullptr) return false;
    const auto init = reinterpret_cast<InitControls>(
        reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
    const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    return init != nullptr && init(&icc) != FALSE;
  }();
  return ready;
}

HINSTANCE module_of(HWND window) {
  return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

TOOLINFOW tool_info(HWND form, Control c, HWND child, const RECT& area, LPWSTR text) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = form;
  if (child != nullptr) {
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(child);
  } else {
    ti.uId = UINT_PTR(c);
    ti.rect = area;
  }
  ti.lpszText = text;
  return ti;
}

}  // namespace

bool TipWindow::make(HWND form) {
  if (tooltip_ != nullptr) return true;
  if (!tooltip_class_ready()) return false;
  // Tips are plain text: an ampersand is shown, not taken for an access key.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, module_of(form), nullptr);
  if (tooltip_ == nullptr) return false;
  // A tip of several lines breaks at its line ends; a line is as wide as the screen.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
  return true;
}

void TipWindow::add(HWND form, Tool& tool, Control c) {
  TOOLINFOW ti = tool_info(form, c, tool.child, tool.area, tool.text.data());
  tool.added = SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != FALSE;
}

void TipWindow::set(HWND form, Control c, HWND child, const RECT& area, const std::wstring& text) {
  Tool& tool = tools_[index_of(c)];
  const bool moved = tool.child != child || EqualRect(&tool.area, &area) == FALSE;
  tool.child = child;
  tool.area = area;
  tool.text = text;
  if (tooltip_ == nullptr) {
    if (text.empty() || !make(form)) return;
    for (std::size_t i = 0; i < tools_.size(); ++i) {
      if (!tools_[i].text.empty()) add(form, tools_[i], Control(i + 1));
    }
    return;
  }
  if (!tool.added) {
    add(form, tool, c);
    return;
  }
  TOOLINFOW ti = tool_info(form, c, child, area, tool.text.data());
  if (moved && child == nullptr) SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, LPARAM(&ti));
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TipWindow::relay(const MSG& msg) const {
  if (tooltip_ == nullptr) return;
  MSG copy = msg;
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
}

void TipWindow::destroy() {
  if (tooltip_ != nullptr) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  tools_ = {};
}

}  // namespace zortana::dialog
