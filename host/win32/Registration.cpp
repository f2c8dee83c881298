#include "host/win32/Registration.h"

#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>
#include <windows.h>

#include <bit>
#include <string>

namespace zortana::runtime {
namespace {

std::wstring guid_text(const mzor::Guid& g) {
  wchar_t text[40];
  StringFromGUID2(std::bit_cast<GUID>(g), text, 40);
  return text;
}

std::wstring module_path(InstanceHandle module) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return n == 0 || n == MAX_PATH ? std::wstring() : std::wstring(path, n);
}

// Sets a string value (name null: the key's default value) under HKEY_CLASSES_ROOT.
bool set_value(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY h = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto bytes = DWORD((value.size() + 1) * sizeof(wchar_t));
  const bool ok = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 bytes) == ERROR_SUCCESS;
  RegCloseKey(h);
  return ok;
}

bool remove_tree(const std::wstring& key) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  if (status == ERROR_FILE_NOT_FOUND) return true;
  return status == ERROR_SUCCESS &&
         RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str()) != ERROR_ACCESS_DENIED;
}

#ifdef _WIN64
constexpr SYSKIND kSysKind = SYS_WIN64;
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
#endif

}  // namespace

HostStatus register_module(InstanceHandle module) {
  const std::wstring path = module_path(module);
  if (path.empty()) return SELFREG_E_CLASS;
  const std::wstring clsid = L"CLSID\\" + guid_text(mzor::kClsidForm);
  const std::wstring libid = guid_text(mzor::kLibId);
  const bool ok =
      set_value(clsid, nullptr, L"F-ZOR") &&
      set_value(clsid + L"\\InprocServer32", nullptr, path) &&
      set_value(clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
      set_value(clsid + L"\\ProgID", nullptr, kProgId) &&
      set_value(clsid + L"\\VersionIndependentProgID", nullptr, kVersionIndependentProgId) &&
      set_value(clsid + L"\\TypeLib", nullptr, libid) &&
      set_value(clsid + L"\\Version", nullptr, L"1.0") && set_value(kProgId, nullptr, L"F-ZOR") &&
      set_value(std::wstring(kProgId) + L"\\CLSID", nullptr, guid_text(mzor::kClsidForm)) &&
      set_value(kVersionIndependentProgId, nullptr, L"F-ZOR") &&
      set_value(std::wstring(kVersionIndependentProgId) + L"\\CLSID", nullptr,
                guid_text(mzor::kClsidForm)) &&
      set_value(std::wstring(kVersionIndependentProgId) + L"\\CurVer", nullptr, kProgId);
  if (!ok) {
    unregister_module(module);
    return SELFREG_E_CLASS;
  }
  ITypeLib* lib = nullptr;
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
  if (SUCCEEDED(hr)) {
    std::wstring registered = path;  // the API takes a non-const string
    hr = RegisterTypeLib(lib, registered.data(), nullptr);
    lib->Release();
  }
  if (FAILED(hr)) {
    unregister_module(module);
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

HostStatus unregister_module(InstanceHandle /*module*/) {
  const HRESULT lib =
      UnRegisterTypeLib(std::bit_cast<GUID>(mzor::kLibId), 2026, 4, 0x0409, kSysKind);
  const bool ok = remove_tree(L"CLSID\\" + guid_text(mzor::kClsidForm)) && remove_tree(kProgId) &&
                  remove_tree(kVersionIndependentProgId);
  if (!ok) return SELFREG_E_CLASS;
  if (FAILED(lib) && lib != TYPE_E_REGISTRYACCESS && lib != TYPE_E_CANTLOADLIBRARY &&
      lib != TYPE_E_LIBNOTREGISTERED) {
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

}  // namespace zortana::runtime
