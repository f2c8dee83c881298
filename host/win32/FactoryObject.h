#pragma once
// What every class factory of ours shares: IUnknown over IClassFactory and its count of
// references. A derived factory adds CreateInstance and LockServer.

#include <windows.h>

#include <unknwn.h>

#include <atomic>

namespace zortana::runtime {

// A factory ends through Release, never by delete through an interface pointer, so the
// interface's non-virtual destructor is safe here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class FactoryObject : public IClassFactory {
 public:
  FactoryObject(const FactoryObject&) = delete;
  FactoryObject& operator=(const FactoryObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  FactoryObject() = default;
  virtual ~FactoryObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};
#pragma GCC diagnostic pop

}  // namespace zortana::runtime
