// The type library of zorrt.dll: library Zortana 1.0 with the class Record (ProgID
// Zortana.Record) and its dispatch interface IRecord, whose members come from the one
// table the object answers by (host/win32/RecordMembers.h).

#include <string>

#include "host/win32/RecordMembers.h"
#include "tools/typelib/TypeLibSteps.h"

namespace zortana::tools {
namespace {

using runtime::RecordMemberKind;

std::wstring wide(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// A property: strings for texts, 16-bit numbers for integers, a 32-bit number for the
// unsigned ANSWER_TIMEOUT, an array of variants (each a byte) for Bytes.
void add_property(ICreateTypeInfo* info, UINT index, const runtime::RecordMember& m) {
  TYPEDESC item{};
  item.vt = VT_VARIANT;
  VARDESC v{};
  v.memid = m.id;
  v.varkind = VAR_DISPATCH;
  switch (m.kind) {
    case RecordMemberKind::Text:
      v.elemdescVar.tdesc.vt = VT_BSTR;
      break;
    case RecordMemberKind::Bytes:
      v.elemdescVar.tdesc.vt = VT_SAFEARRAY;
      v.elemdescVar.tdesc.lptdesc = &item;
      break;
    default:
      v.elemdescVar.tdesc.vt =
          m.field && record::layout(*m.field).encoding == record::Encoding::Unsigned ? VT_I4
                                                                                     : VT_I2;
  }
  if (m.kind == RecordMemberKind::Answer) v.wVarFlags = VARFLAG_FREADONLY;
  check(info->AddVarDesc(index, &v), "AddVarDesc");
  std::wstring name = wide(runtime::record_member_name(m));
  check(info->SetVarName(index, name.data()), "SetVarName");
}

void add_clear(ICreateTypeInfo* info, UINT index, const runtime::RecordMember& m) {
  FUNCDESC f{};
  f.memid = m.id;
  f.funckind = FUNC_DISPATCH;
  f.invkind = INVOKE_FUNC;
  f.callconv = CC_STDCALL;
  f.elemdescFunc.tdesc.vt = VT_VOID;
  check(info->AddFuncDesc(index, &f), "AddFuncDesc(Clear)");
  std::wstring name = wide(runtime::record_member_name(m));
  LPOLESTR names[] = {name.data()};
  check(info->SetFuncAndParamNames(index, names, 1), "SetFuncAndParamNames(Clear)");
}

}  // namespace

void write_record_typelib(SYSKIND kind, const wchar_t* path) {
  ICreateTypeLib2* lib = nullptr;
  check(CreateTypeLib2(kind, const_cast<LPOLESTR>(path), &lib), "CreateTypeLib2");
  name_library(lib, L"Zortana", mzor::kLibIdRecord, 1, 0);

  ITypeInfo* dispatch = idispatch_of_stdole();
  ICreateTypeInfo* members =
      dispinterface(lib, L"IRecord", mzor::kIidRecord, dispatch, TYPEFLAG_FDISPATCHABLE);
  UINT properties = 0;
  UINT methods = 0;
  for (const auto& m : runtime::kRecordMembers) {
    if (m.kind == RecordMemberKind::Clear) {
      add_clear(members, methods++, m);
    } else {
      add_property(members, properties++, m);
    }
  }
  ITypeInfo* members_info = laid_out(members);
  add_class(lib, L"Record", mzor::kClsidRecord, members_info, nullptr);

  check(lib->SaveAllChanges(), "SaveAllChanges");
  members_info->Release();
  members->Release();
  dispatch->Release();
  lib->Release();
}

}  // namespace zortana::tools
