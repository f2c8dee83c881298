#include "host/win32/ComForm.h"

#include <windows.h>
// ocidl.h and oleauto.h need the types of windows.h first.
#include <ocidl.h>
#include <oleauto.h>

#include <bit>
#include <new>
#include <string>

#include "host/FormSession.h"
#include "host/win32/DispatchError.h"
#include "host/win32/DispatchObject.h"
#include "host/win32/FactoryObject.h"
#include "host/win32/TypeInfo.h"

// COM objects end through Release, never by a delete through an interface pointer;
// the interfaces' destructors are not virtual by the binary standard.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace zortana::runtime {
namespace {

const IID kIidMethodSet = std::bit_cast<IID>(mzor::kIidMethodSet);
const CLSID kClsidForm = std::bit_cast<CLSID>(mzor::kClsidForm);
constexpr wchar_t kSource[] = L"MZOR.FZOR";

// The one line of a refused DoModal, as a wide string for the exception.
std::wstring wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

VARIANT boolean(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// The form object. Besides its dispatch interface it tells its class (IProvideClassInfo:
// F-ZOR, the name script clients' TypeName shows) and that it reports errors.
class Form final : public DispatchObject {
 public:
  explicit Form(ModuleObject& module)
      : DispatchObject(kIidMethodSet, type_info_of(module.instance(), kIidMethodSet)),
        module_(module),
        session_(module.instance(), module.entry()) {
    module_.object_made();
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* error, UINT* arg_error) override;

  HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override {
    if (out == nullptr) return E_POINTER;
    *out = type_info_of(module_.instance(), kClsidForm);
    return *out != nullptr ? S_OK : E_UNEXPECTED;
  }

 private:
  ~Form() override { module_.object_gone(); }
  HRESULT put_enabled(const DISPPARAMS& params, UINT* arg_error);
  // A modal run; a run refused for want of the exchange record is an exception.
  HRESULT modal(bool* answered, EXCEPINFO* error);

  ModuleObject& module_;
  FormSession session_;
};

HRESULT Form::modal(bool* answered, EXCEPINFO* error) {
  std::string refusal;
  *answered = session_.do_modal(&refusal);
  if (refusal.empty()) return S_OK;
  return dispatch_exception(error, kSource, wide(refusal), E_FAIL, kIidMethodSet);
}

HRESULT Form::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* error, UINT* arg_error) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  const DISPPARAMS& p = params != nullptr ? *params : none;
  const bool call = (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
  bool value = false;
  switch (id) {
    case mzor::kDispActivate:
    case mzor::kDispDeactivate:
    case mzor::kDispDoModal:
      if (!call) return DISP_E_MEMBERNOTFOUND;
      if (p.cArgs != 0) return DISP_E_BADPARAMCOUNT;
      if (id == mzor::kDispDoModal) {
        if (const HRESULT hr = modal(&value, error); hr != S_OK) return hr;
      } else {
        value = id == mzor::kDispActivate ? session_.is_open() : session_.deactivate();
      }
      break;
    case mzor::kDispDoModal2:
      if (!call) return DISP_E_MEMBERNOTFOUND;
      if (p.cArgs > 1 || p.cNamedArgs > p.cArgs) return DISP_E_BADPARAMCOUNT;
      // ModalStyle, given or left out, changes nothing: the form is always application-modal.
      if (const HRESULT hr = modal(&value, error); hr != S_OK) return hr;
      break;
    case mzor::kDispEnabled:
      if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0)
        return put_enabled(p, arg_error);
      if ((flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
      if (p.cArgs != 0) return DISP_E_BADPARAMCOUNT;
      value = session_.enabled();
      break;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  if (result != nullptr) *result = boolean(value);
  return S_OK;
}

HRESULT Form::put_enabled(const DISPPARAMS& p, UINT* arg_error) {
  if (p.cArgs != 1) return DISP_E_BADPARAMCOUNT;
  VARIANT v;
  VariantInit(&v);
  if (FAILED(VariantChangeType(&v, &p.rgvarg[0], 0, VT_BOOL))) {
    if (arg_error != nullptr) *arg_error = 0;
    return DISP_E_TYPEMISMATCH;
  }
  session_.set_enabled(v.boolVal != VARIANT_FALSE);
  return S_OK;
}

class Factory final : public FactoryObject {
 public:
  explicit Factory(ModuleObject& module) : module_(module) { module_.object_made(); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* form = new (std::nothrow) Form(module_);
    if (form == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = form->QueryInterface(iid, out);
    form->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    module_.lock(lock != FALSE);
    return S_OK;
  }

 private:
  ~Factory() override { module_.object_gone(); }
  ModuleObject& module_;
};

}  // namespace

IClassFactory* make_form_factory(ModuleObject& module) {
  return new (std::nothrow) Factory(module);
}

}  // namespace zortana::runtime
