#pragma once
// The few functions of OLEACC, OLE32 and OLEAUT32 the form's accessible object needs,
// loaded at run time when a client first asks the form for that object: a dialog nobody
// reads with assistive technology never loads them (as COMCTL32 for tips, TipWindow.h).

#include <windows.h>
// oleacc.h needs the types of windows.h first.
#include <oleacc.h>

namespace zortana::dialog {

struct OleLibraries {
  LRESULT(WINAPI* lresult_from_object)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* create_std_accessible_object)(HWND, LONG, REFIID, void**) = nullptr;
  HRESULT(WINAPI* accessible_object_from_window)(HWND, DWORD, REFIID, void**) = nullptr;
  HRESULT(WINAPI* co_initialize_ex)(LPVOID, DWORD) = nullptr;
  void(WINAPI* co_uninitialize)() = nullptr;
  HRESULT(WINAPI* co_disconnect_object)(LPUNKNOWN, DWORD) = nullptr;
  BSTR(WINAPI* sys_alloc_string)(const OLECHAR*) = nullptr;
};

// Loaded once and kept for the process; null when one of them is missing.
const OleLibraries* ole_libraries();

}  // namespace zortana::dialog
