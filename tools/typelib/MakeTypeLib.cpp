// Writes the module's type library through the system's type-library creation API,
// because its names (M-ZOR, F-ZOR, _MethodSetF-ZOR, _EventSetF-ZOR) hold hyphens that
// no IDL compiler accepts. Runs at build time (under Wine on Linux).
//
//   make-typelib OUT.tlb win32|win64

#include <oaidl.h>
#include <ole2.h>
#include <windows.h>

#include <bit>
#include <cstdio>
#include <cwchar>
#include <string>

#include "zortana/mzor.h"
#include "zortana/version.h"

namespace {

GUID guid(const mzor::Guid& g) {
  return std::bit_cast<GUID>(g);
}

// Stops with a message naming the step that failed.
void check(HRESULT hr, const char* step) {
  if (FAILED(hr)) {
    std::fprintf(stderr, "make-typelib: %s failed (0x%08lx)\n", step,
                 static_cast<unsigned long>(hr));
    std::exit(1);
  }
}

struct Method {
  const wchar_t* name;
  MEMBERID id;
  bool modal_style;  // takes the optional VARIANT ModalStyle
};
constexpr Method kMethods[] = {
    {L"Activate", mzor::kDispActivate, false},
    {L"Deactivate", mzor::kDispDeactivate, false},
    {L"DoModal", mzor::kDispDoModal, false},
    {L"DoModal2", mzor::kDispDoModal2, true},
};

ITypeInfo* idispatch_of_stdole() {
  ITypeLib* stdole = nullptr;
  check(LoadTypeLib(L"stdole2.tlb", &stdole), "LoadTypeLib(stdole2.tlb)");
  ITypeInfo* dispatch = nullptr;
  check(stdole->GetTypeInfoOfGuid(IID_IDispatch, &dispatch), "IDispatch type info");
  stdole->Release();
  return dispatch;
}

ICreateTypeInfo* dispinterface(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id,
                               ITypeInfo* dispatch) {
  ICreateTypeInfo* info = nullptr;
  check(lib->CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_DISPATCH, &info), "CreateTypeInfo");
  check(info->SetGuid(guid(id)), "SetGuid");
  check(info->SetTypeFlags(TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE), "SetTypeFlags");
  HREFTYPE base = 0;
  check(info->AddRefTypeInfo(dispatch, &base), "AddRefTypeInfo(IDispatch)");
  check(info->AddImplType(0, base), "AddImplType(IDispatch)");
  return info;
}

void add_methods(ICreateTypeInfo* info) {
  UINT index = 0;
  for (const Method& m : kMethods) {
    ELEMDESC param{};
    param.tdesc.vt = VT_VARIANT;
    param.paramdesc.wParamFlags = PARAMFLAG_FIN | PARAMFLAG_FOPT;
    FUNCDESC f{};
    f.memid = m.id;
    f.funckind = FUNC_DISPATCH;
    f.invkind = INVOKE_FUNC;
    f.callconv = CC_STDCALL;
    f.cParams = m.modal_style ? 1 : 0;
    f.lprgelemdescParam = m.modal_style ? &param : nullptr;
    f.elemdescFunc.tdesc.vt = VT_BOOL;
    check(info->AddFuncDesc(index, &f), "AddFuncDesc");
    LPOLESTR names[] = {const_cast<LPOLESTR>(m.name), const_cast<LPOLESTR>(L"ModalStyle")};
    check(info->SetFuncAndParamNames(index, names, m.modal_style ? 2 : 1), "SetFuncAndParamNames");
    ++index;
  }
  VARDESC enabled{};
  enabled.memid = mzor::kDispEnabled;
  enabled.varkind = VAR_DISPATCH;
  enabled.elemdescVar.tdesc.vt = VT_BOOL;
  check(info->AddVarDesc(0, &enabled), "AddVarDesc(Enabled)");
  check(info->SetVarName(0, const_cast<LPOLESTR>(L"Enabled")), "SetVarName(Enabled)");
}

ITypeInfo* laid_out(ICreateTypeInfo* info) {
  check(info->LayOut(), "LayOut");
  ITypeInfo* done = nullptr;
  check(info->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&done)), "ITypeInfo");
  return done;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || (std::wcscmp(argv[2], L"win32") != 0 && std::wcscmp(argv[2], L"win64") != 0)) {
    std::fprintf(stderr, "usage: make-typelib OUT.tlb win32|win64\n");
    return 2;
  }
  check(CoInitialize(nullptr), "CoInitialize");
  const SYSKIND kind = std::wcscmp(argv[2], L"win32") == 0 ? SYS_WIN32 : SYS_WIN64;
  ICreateTypeLib2* lib = nullptr;
  check(CreateTypeLib2(kind, argv[1], &lib), "CreateTypeLib2");
  check(lib->SetName(const_cast<LPOLESTR>(L"M-ZOR")), "SetName");
  check(lib->SetGuid(guid(mzor::kLibId)), "SetGuid(library)");
  check(lib->SetLcid(0x0409), "SetLcid");
  check(lib->SetVersion(ZORTANA_VERSION_MAJOR, ZORTANA_VERSION_MINOR), "SetVersion");

  ITypeInfo* dispatch = idispatch_of_stdole();
  ICreateTypeInfo* events = dispinterface(lib, L"_EventSetF-ZOR", mzor::kIidEventSet, dispatch);
  ITypeInfo* events_info = laid_out(events);
  ICreateTypeInfo* methods = dispinterface(lib, L"_MethodSetF-ZOR", mzor::kIidMethodSet, dispatch);
  add_methods(methods);
  ITypeInfo* methods_info = laid_out(methods);

  ICreateTypeInfo* form = nullptr;
  check(lib->CreateTypeInfo(const_cast<LPOLESTR>(L"F-ZOR"), TKIND_COCLASS, &form),
        "CreateTypeInfo(F-ZOR)");
  check(form->SetGuid(guid(mzor::kClsidForm)), "SetGuid(F-ZOR)");
  check(form->SetVersion(1, 0), "SetVersion(F-ZOR)");
  check(form->SetTypeFlags(TYPEFLAG_FCANCREATE), "SetTypeFlags(F-ZOR)");
  HREFTYPE ref = 0;
  check(form->AddRefTypeInfo(methods_info, &ref), "AddRefTypeInfo(_MethodSetF-ZOR)");
  check(form->AddImplType(0, ref), "AddImplType(0)");
  check(form->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT), "SetImplTypeFlags(0)");
  check(form->AddRefTypeInfo(events_info, &ref), "AddRefTypeInfo(_EventSetF-ZOR)");
  check(form->AddImplType(1, ref), "AddImplType(1)");
  check(form->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE),
        "SetImplTypeFlags(1)");
  check(form->LayOut(), "LayOut(F-ZOR)");

  check(lib->SaveAllChanges(), "SaveAllChanges");
  form->Release();
  methods_info->Release();
  methods->Release();
  events_info->Release();
  events->Release();
  dispatch->Release();
  lib->Release();
  CoUninitialize();
  return 0;
}
