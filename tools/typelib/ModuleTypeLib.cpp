// The type library of M-ZOR.dll: library M-ZOR 2026.4 with exactly three types, the class
// F-ZOR, its dispatch interface _MethodSetF-ZOR and its source interface _EventSetF-ZOR.

#include "module/VersionStrings.h"
#include "tools/typelib/TypeLibSteps.h"

namespace zortana::tools {
namespace {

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

void add_methods(ICreateTypeInfo* info) {
  // Position among the interface's functions, 0 to 3, separate from the dispatch id in memid.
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
    // Count and pointer must agree: DoModal2 declares one parameter, the others none.
    f.cParams = m.modal_style ? 1 : 0;
    f.lprgelemdescParam = m.modal_style ? &param : nullptr;
    f.elemdescFunc.tdesc.vt = VT_BOOL;
    check(info->AddFuncDesc(index, &f), "AddFuncDesc");
    // The method's name comes first, then its parameter's; passing 1 leaves ModalStyle out for
    // methods without it.
    LPOLESTR names[] = {const_cast<LPOLESTR>(m.name), const_cast<LPOLESTR>(L"ModalStyle")};
    check(info->SetFuncAndParamNames(index, names, m.modal_style ? 2 : 1), "SetFuncAndParamNames");
    ++index;
  }
  // Enabled is a property, described by a VARDESC; variables are numbered apart from functions, so
  // it also starts at 0.
  VARDESC enabled{};
  enabled.memid = mzor::kDispEnabled;
  enabled.varkind = VAR_DISPATCH;
  enabled.elemdescVar.tdesc.vt = VT_BOOL;
  check(info->AddVarDesc(0, &enabled), "AddVarDesc(Enabled)");
  check(info->SetVarName(0, const_cast<LPOLESTR>(L"Enabled")), "SetVarName(Enabled)");
}

}  // namespace

void write_module_typelib(SYSKIND kind, const wchar_t* path) {
  ICreateTypeLib2* lib = nullptr;
  check(CreateTypeLib2(kind, const_cast<LPOLESTR>(path), &lib), "CreateTypeLib2");
  name_library(lib, L"M-ZOR", mzor::kLibId, MZOR_TYPELIB_MAJOR, MZOR_TYPELIB_MINOR);

  ITypeInfo* dispatch = idispatch_of_stdole();
  constexpr WORD kHidden = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE;
  ICreateTypeInfo* events =
      dispinterface(lib, L"_EventSetF-ZOR", mzor::kIidEventSet, dispatch, kHidden);
  ITypeInfo* events_info = laid_out(events);
  ICreateTypeInfo* methods =
      dispinterface(lib, L"_MethodSetF-ZOR", mzor::kIidMethodSet, dispatch, kHidden);
  add_methods(methods);
  ITypeInfo* methods_info = laid_out(methods);
  add_class(lib, L"F-ZOR", mzor::kClsidForm, methods_info, events_info);

  check(lib->SaveAllChanges(), "SaveAllChanges");
  methods_info->Release();
  methods->Release();
  events_info->Release();
  events->Release();
  dispatch->Release();
  lib->Release();
}

}  // namespace zortana::tools
