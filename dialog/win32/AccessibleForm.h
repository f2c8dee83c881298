#pragma once
// The form's accessible object, answered for WM_GETOBJECT(OBJID_CLIENT): a dialog whose
// children are the items of AccessibleItems.h, so that screen readers read the texts the
// form draws itself as they read MessageBoxW's. It keeps its own copy of the items, under
// a lock, and reads nothing of the window system: a client may call it from any thread,
// and may hold it after the window is gone, when every call answers CO_E_OBJNOTCONNECTED.

#include <windows.h>

#include <vector>

#include "dialog/win32/AccessibleItems.h"

namespace zortana::dialog {

class AccessibleForm;

// The window system's hold on the object, made by the first WM_GETOBJECT.
class FormAccessibility {
 public:
  FormAccessibility() = default;
  ~FormAccessibility() { detach(); }
  FormAccessibility(const FormAccessibility&) = delete;
  FormAccessibility& operator=(const FormAccessibility&) = delete;

  // The answer to WM_GETOBJECT(OBJID_CLIENT), or 0 when it cannot be made (the window
  // procedure then lets the system answer).
  LRESULT answer(HWND form, WPARAM wp, std::vector<AccessibleItem> items);
  // Whether a client asked for the object: only then are the items kept up to date.
  bool made() const { return object_ != nullptr; }
  void update(std::vector<AccessibleItem> items);
  // The window goes: the object answers no more and its clients are disconnected.
  void detach();

 private:
  AccessibleForm* object_ = nullptr;
  bool com_started_ = false;  // this thread's COM started here, ended by detach()
};

}  // namespace zortana::dialog
