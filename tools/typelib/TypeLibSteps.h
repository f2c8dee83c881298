#pragma once
// Steps shared by the type libraries that make-typelib writes.

#include <oaidl.h>
#include <ole2.h>

#include <bit>

#include "zortana/mzor.h"

namespace zortana::tools {

inline GUID guid(const mzor::Guid& g) {
  return std::bit_cast<GUID>(g);
}

// Stops the tool with a message naming the step that failed.
void check(HRESULT hr, const char* step);

// IDispatch as the standard OLE automation library declares it, the base of every
// dispatch interface.
ITypeInfo* idispatch_of_stdole();

// A new dispatch interface on IDispatch with the given type flags.
ICreateTypeInfo* dispinterface(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id,
                               ITypeInfo* dispatch, WORD flags);

// The type information of a finished (laid out) type.
ITypeInfo* laid_out(ICreateTypeInfo* info);

// A class with one default interface and, when given, a default source interface.
void add_class(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id,
               ITypeInfo* default_interface, ITypeInfo* source_interface);

// The library's name, identifier, locale 0x0409 and version.
void name_library(ICreateTypeLib2* lib, const wchar_t* name, const mzor::Guid& id, WORD major,
                  WORD minor);

// Writes the type library of M-ZOR.dll (its form F-ZOR) or of zorrt.dll (Zortana.Record).
void write_module_typelib(SYSKIND kind, const wchar_t* path);
void write_record_typelib(SYSKIND kind, const wchar_t* path);

}  // namespace zortana::tools
