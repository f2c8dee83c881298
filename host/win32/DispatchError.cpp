/*
 * Reports a refused call on two channels at once: as the thread's error object, and, when the
 * caller passed one, in its EXCEPINFO. The return value is DISP_E_EXCEPTION in every case; the
 * given status travels only in scode.
 */
#include "host/win32/DispatchError.h"

#include <oleauto.h>

namespace zortana::runtime {

HRESULT dispatch_exception(EXCEPINFO* info, const wchar_t* source, const std::wstring& description,
                           HRESULT status, REFGUID interface_id) {
  // If the error object cannot be made, the EXCEPINFO is still filled below.
  ICreateErrorInfo* made = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&made))) {
    made->SetGUID(interface_id);
    made->SetSource(const_cast<LPOLESTR>(source));
    made->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* error = nullptr;
    if (SUCCEEDED(made->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)))) {
      SetErrorInfo(0, error);
      error->Release();
    }
    made->Release();
  }
  if (info != nullptr) {
    *info = EXCEPINFO{};
    // Both strings are new BSTRs, which the receiver of the EXCEPINFO must free.
    info->bstrSource = SysAllocString(source);
    info->bstrDescription = SysAllocString(description.c_str());
    info->scode = status;
  }
  return DISP_E_EXCEPTION;
}

}  // namespace zortana::runtime
