/*
 * Wraps the type-library creation calls in steps that either succeed or end the program, so the
 * code using them has no error paths. An interface goes through dispinterface, then receives its
 * members from the caller, then goes through laid_out, whose result add_class can refer to. The
 * functions that return a pointer hand over a reference for the caller to release, while add_class
 * keeps none.
 */
#include "tools/typelib/TypeLibSteps.h"

#include <cstdio>
#include <cstdlib>

namespace zortana::tools {

void check(HRESULT hr, const char* step) {
  // Success codes other than S_OK, such as S_FALSE, also pass.
  if (FAILED(hr)) {
    std::fprintf(stderr, "make-typelib: %s failed (0x%08lx)\n", step,
                 static_cast<unsigned long>(hr));
    std::exit(1);
  }
}

ITypeInfo* idispatch_of_stdole() {
  ITypeLib* stdole = nullptr;
  check(LoadTypeLib(L"stdole2.tlb", &stdole), "LoadTypeLib(stdole2.tlb)");
  ITypeInfo* dispatch = nullptr;
  check(stdole->GetTypeInfoOfGuid(IID_IDispatch, &dispatch), "IDispatch type info");
  // The returned type info holds its own reference, so the library pointer can go.
  stdole->Release();
  return dispatch;
}

ICreateTypeInfo* dispinterface(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id,
                               ITypeInfo* dispatch, WORD flags) {
  ICreateTypeInfo* info = nullptr;
  check(lib->CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_DISPATCH, &info), "CreateTypeInfo");
  check(info->SetGuid(guid(id)), "SetGuid");
  check(info->SetTypeFlags(flags), "SetTypeFlags");
  // A type from another library is first imported as a reference handle valid within info, and
  // that handle is what AddImplType takes.
  HREFTYPE base = 0;
  check(info->AddRefTypeInfo(dispatch, &base), "AddRefTypeInfo(IDispatch)");
  check(info->AddImplType(0, base), "AddImplType(IDispatch)");
  return info;
}

ITypeInfo* laid_out(ICreateTypeInfo* info) {
  check(info->LayOut(), "LayOut");
  ITypeInfo* done = nullptr;
  // The query adds a reference, so the caller must release this pointer as well as info.
  check(info->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&done)), "ITypeInfo");
  return done;
}

void add_class(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id,
               ITypeInfo* default_interface, ITypeInfo* source_interface) {
  ICreateTypeInfo* c = nullptr;
  check(lib->CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_COCLASS, &c),
        "CreateTypeInfo(class)");
  check(c->SetGuid(guid(id)), "SetGuid(class)");
  check(c->SetVersion(1, 0), "SetVersion(class)");
  check(c->SetTypeFlags(TYPEFLAG_FCANCREATE), "SetTypeFlags(class)");
  HREFTYPE ref = 0;
  check(c->AddRefTypeInfo(default_interface, &ref), "AddRefTypeInfo(default interface)");
  check(c->AddImplType(0, ref), "AddImplType(0)");
  check(c->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT), "SetImplTypeFlags(0)");
  // ref can be reused, since slot 0 has already taken its value. The record library passes null
  // here, and its class ends with one interface.
  if (source_interface != nullptr) {
    check(c->AddRefTypeInfo(source_interface, &ref), "AddRefTypeInfo(source interface)");
    check(c->AddImplType(1, ref), "AddImplType(1)");
    check(c->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE),
          "SetImplTypeFlags(1)");
  }
  check(c->LayOut(), "LayOut(class)");
  c->Release();
}

void name_library(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id, WORD major,
                  WORD minor) {
  check(lib->SetName(const_cast<LPOLESTR>(name)), "SetName");
  check(lib->SetGuid(guid(id)), "SetGuid(library)");
  check(lib->SetLcid(0x0409), "SetLcid");
  check(lib->SetVersion(major, minor), "SetVersion");
}

}  // namespace zortana::tools
