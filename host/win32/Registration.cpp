#include "host/win32/Registration.h"

#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>
#include <windows.h>

#include <bit>
#include <cwchar>
#include <string>

namespace zortana::runtime {
namespace {

std::wstring guid_text(const mzor::Guid& g) {
  // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
  wchar_t text[40];
  StringFromGUID2(std::bit_cast<GUID>(g), text, 40);
  return text;
}

std::wstring module_path(InstanceHandle module) {
  wchar_t path[MAX_PATH];
  // A result of MAX_PATH means the path was cut short; it is given as empty, like a failure, so
  // that no truncated server path gets registered.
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
  // REG_SZ data is sized in bytes with its terminator: "1.0" is 4 units of 2 bytes, so 8.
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
constexpr wchar_t kSysKindKey[] = L"win64";
constexpr REGSAM kOtherView = KEY_WOW64_32KEY;
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
constexpr wchar_t kSysKindKey[] = L"win32";
constexpr REGSAM kOtherView = KEY_WOW64_64KEY;  // no other view on 32-bit Windows: our own
#endif
constexpr LCID kLibraryLocale = 0x0409;

// Whether the key exists under HKEY_CLASSES_ROOT, in our view or (with kOtherView) in the
// other bitness's.
bool has_key(const std::wstring& key, REGSAM view = 0) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ | view, &h) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(h);
  return true;
}

// Our bitness's part of the type library's key as RegisterTypeLib writes it: under
// TypeLib, the library's identifier, its version in hex, the locale 409, win32 or win64.
std::wstring library_part_key(const ServerEntries& server) {
  wchar_t version[16];
  std::swprintf(version, 16, L"%x.%x", unsigned(server.library_major),
                unsigned(server.library_minor));
  wchar_t locale[8];
  std::swprintf(locale, 8, L"%lx", static_cast<unsigned long>(kLibraryLocale));
  return L"TypeLib\\" + guid_text(*server.library_id) + L"\\" + version + L"\\" + locale + L"\\" +
         kSysKindKey;
}

}  // namespace

HostStatus register_server(InstanceHandle module, const ServerEntries& server) {
  const std::wstring path = module_path(module);
  if (path.empty()) return SELFREG_E_CLASS;
  const std::wstring clsid_text = guid_text(*server.class_id);
  const std::wstring clsid = L"CLSID\\" + clsid_text;
  const std::wstring prog_id = server.prog_id;
  const std::wstring independent = server.version_independent_prog_id;
  const std::wstring version =
      std::to_wstring(server.library_major) + L"." + std::to_wstring(server.library_minor);
  // The chain stops at the first write that fails, so later entries may not exist when the
  // rollback runs.
  const bool ok = set_value(clsid, nullptr, server.class_name) &&
                  set_value(clsid + L"\\InprocServer32", nullptr, path) &&
                  set_value(clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
                  set_value(clsid + L"\\ProgID", nullptr, prog_id) &&
                  set_value(clsid + L"\\VersionIndependentProgID", nullptr, independent) &&
                  set_value(clsid + L"\\TypeLib", nullptr, guid_text(*server.library_id)) &&
                  set_value(clsid + L"\\Version", nullptr, L"1.0") &&
                  set_value(prog_id, nullptr, server.class_name) &&
                  set_value(prog_id + L"\\CLSID", nullptr, clsid_text) &&
                  set_value(independent, nullptr, server.class_name) &&
                  set_value(independent + L"\\CLSID", nullptr, clsid_text) &&
                  set_value(independent + L"\\CurVer", nullptr, prog_id);
  if (!ok) {
    // The rollback's own result is dropped; the caller learns of the failed registration instead.
    unregister_server(server);
    return SELFREG_E_CLASS;
  }
  ITypeLib* lib = nullptr;
  // REGKIND_NONE loads the library without registering it; RegisterTypeLib below does that as a
  // step of its own, with its own error code.
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
  if (SUCCEEDED(hr)) {
    std::wstring registered = path;  // the API takes a non-const string
    hr = RegisterTypeLib(lib, registered.data(), nullptr);
    lib->Release();
  }
  if (FAILED(hr)) {
    unregister_server(server);
    return SELFREG_E_TYPELIB;
  }
  return S_OK;
}

HostStatus unregister_server(const ServerEntries& server) {
  const std::wstring clsid = L"CLSID\\" + guid_text(*server.class_id);
  if (!remove_tree(clsid)) return SELFREG_E_CLASS;
  // Our bitness's part of the type library's key; the key itself goes with the last part.
  // A part that is not there is nothing to remove: asked to remove it anyway, some systems
  // answer with a plain E_INVALIDARG, which cannot be told from a real failure.
  if (has_key(library_part_key(server))) {
    const HRESULT lib =
        UnRegisterTypeLib(std::bit_cast<GUID>(*server.library_id), server.library_major,
                          server.library_minor, kLibraryLocale, kSysKind);
    if (FAILED(lib) && lib != TYPE_E_REGISTRYACCESS && lib != TYPE_E_CANTLOADLIBRARY &&
        lib != TYPE_E_LIBNOTREGISTERED) {
      return SELFREG_E_TYPELIB;
    }
  }
  // The other bitness's server of this class, if registered, still needs the ProgIDs.
  if (has_key(clsid + L"\\InprocServer32", kOtherView)) return S_OK;
  if (!remove_tree(server.prog_id) || !remove_tree(server.version_independent_prog_id)) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

}  // namespace zortana::runtime
