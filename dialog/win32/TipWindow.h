#pragma once
// The dialog's tips in one tooltip control of COMCTL32, which is loaded only when the first
// tip that is not empty is set: a dialog without tips never loads it. Mouse messages reach
// the tooltip from the dialog's own message loop (relay).

#include <windows.h>

#include <array>
#include <string>

#include "dialog/Control.h"

namespace zortana::dialog {

class TipWindow {
 public:
  TipWindow() = default;
  ~TipWindow() { destroy(); }
  TipWindow(const TipWindow&) = delete;
  TipWindow& operator=(const TipWindow&) = delete;

  // The tip of a child window, or of a rectangle of the form's client area that no
  // window covers (a windowless control).
  void set(HWND form, Control c, HWND child, const RECT& area, const std::wstring& text);
  // Hands the tooltip a mouse message of the dialog's windows.
  void relay(const MSG& msg) const;
  // The tooltip window, null while no tip was needed.
  HWND window() const { return tooltip_; }
  void destroy();

 private:
  struct Tool {
    HWND child = nullptr;
    RECT area{};
    std::wstring text;
    bool added = false;
  };
  bool make(HWND form);
  void add(HWND form, Tool& tool, Control c);

  HWND tooltip_ = nullptr;
  std::array<Tool, kControlCount> tools_{};
};

}  // namespace zortana::dialog
