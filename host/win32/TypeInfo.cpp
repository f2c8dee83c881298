/*
 * Loads the type library from a module's own file, without registering it, and looks up one type
 * by GUID. The caller owns the returned reference; any failure gives null.
 */
#include "host/win32/TypeInfo.h"

#include <oleauto.h>
#include <windows.h>

namespace zortana::runtime {

ITypeInfo* type_info_of(InstanceHandle module, REFGUID id) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return nullptr;
  ITypeLib* lib = nullptr;
  if (FAILED(LoadTypeLibEx(path, REGKIND_NONE, &lib))) return nullptr;
  ITypeInfo* info = nullptr;
  if (FAILED(lib->GetTypeInfoOfGuid(id, &info))) info = nullptr;
  lib->Release();
  return info;
}

}  // namespace zortana::runtime
