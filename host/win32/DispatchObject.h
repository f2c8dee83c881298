#pragma once
// What every automation object of ours shares: IUnknown over one dispatch interface,
// IDispatch answered from the type library's description of that interface,
// IProvideClassInfo and ISupportErrorInfo. A derived object adds Invoke and
// GetClassInfo.

#include <windows.h>

#include <ocidl.h>
#include <oleauto.h>

#include <atomic>

namespace zortana::runtime {

// COM objects end through Release, never by delete through an interface pointer, so the
// interfaces' non-virtual destructors are safe here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DispatchObject : public IDispatch, public IProvideClassInfo, public ISupportErrorInfo {
 public:
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == interface_) {
      *out = static_cast<IDispatch*>(this);
    } else if (iid == IID_IProvideClassInfo) {
      *out = static_cast<IProvideClassInfo*>(this);
    } else if (iid == IID_ISupportErrorInfo) {
      *out = static_cast<ISupportErrorInfo*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = info_ != nullptr ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (index != 0 || info_ == nullptr) return DISP_E_BADINDEX;
    info_->AddRef();
    *out = info_;
    return S_OK;
  }
  // Names are looked up in the type information (case-insensitively, as scripts expect),
  // as its DISPIDs are the only truth.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (info_ == nullptr) return E_UNEXPECTED;
    return DispGetIDsOfNames(info_, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == IID_IDispatch || iid == interface_ ? S_OK : S_FALSE;
  }

 protected:
  // dispatch: the object's dispatch interface; info: its type information (one
  // reference, taken over; may be null when the type library cannot be read).
  DispatchObject(const IID& dispatch, ITypeInfo* info) : interface_(dispatch), info_(info) {}
  virtual ~DispatchObject() {
    if (info_ != nullptr) info_->Release();
  }

 private:
  const IID interface_;
  ITypeInfo* info_;
  std::atomic<ULONG> refs_{1};
};
#pragma GCC diagnostic pop

}  // namespace zortana::runtime
