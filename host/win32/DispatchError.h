#pragma once
// How the COM objects of zorrt report a call they refuse: an exception through IDispatch
// (DISP_E_EXCEPTION with EXCEPINFO, which script clients show as a run-time error with
// its description) and the same description as the thread's IErrorInfo, for clients
// that call through a vtable or do not pass an EXCEPINFO.

#include <oaidl.h>

#include <string>

namespace zortana::runtime {

// Fills *info (when given) and the thread's error information with the source (a
// ProgID), the description and the status, and returns DISP_E_EXCEPTION.
HRESULT dispatch_exception(EXCEPINFO* info, const wchar_t* source, const std::wstring& description,
                           HRESULT status, REFGUID interface_id);

}  // namespace zortana::runtime
