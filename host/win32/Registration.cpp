/*
 * Writes and removes the registry entries of one COM server, described by a ServerEntries, under
 * HKEY_CLASSES_ROOT. Registration writes the class and ProgID keys first, then registers the type
 * library found in the module's own file; a failure at either stage calls unregister_server to
 * take back what was written. Removal goes class key, type library, ProgIDs, and the last step
 * depends on whether the other registry view still holds the class.
 */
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

// Deletes a key with all below it. A key that is not there counts as removed, so unregistering can
// be repeated or run over a half-written registration.
bool remove_tree(const std::wstring& key) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  if (status == ERROR_FILE_NOT_FOUND) return true;
  return status == ERROR_SUCCESS &&
         RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str()) != ERROR_ACCESS_DENIED;
}

#ifdef _WIN64
constexpr SYSKIND kSysKind = SYS_WIN64;
constexpr REGSAM kOtherView = KEY_WOW64_32KEY;
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
constexpr REGSAM kOtherView = KEY_WOW64_64KEY;  // no other view on 32-bit Windows: our own
#endif

// Whether the key exists in the other bitness's view of HKEY_CLASSES_ROOT.
bool other_view_has(const std::wstring& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ | kOtherView, &h) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(h);
  return true;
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
  // The class key must go before the look into the other view: on 32-bit Windows that look lands
  // in our own view, and a class key still there would keep the ProgIDs for good.
  if (!remove_tree(clsid)) return SELFREG_E_CLASS;
  // Our bitness's part of the type library's key; the key itself goes with the last part.
  const HRESULT lib =
      UnRegisterTypeLib(std::bit_cast<GUID>(*server.library_id), server.library_major,
                        server.library_minor, 0x0409, kSysKind);
  // These three results do not stop the removal. After a failed class write, for one, the library
  // may never have been registered, and the ProgIDs must still be reached.
  if (FAILED(lib) && lib != TYPE_E_REGISTRYACCESS && lib != TYPE_E_CANTLOADLIBRARY &&
      lib != TYPE_E_LIBNOTREGISTERED) {
    return SELFREG_E_TYPELIB;
  }
  // The other bitness's server of this class, if registered, still needs the ProgIDs.
  if (other_view_has(clsid + L"\\InprocServer32")) return S_OK;
  // If the first removal fails, the second is not tried.
  if (!remove_tree(server.prog_id) || !remove_tree(server.version_independent_prog_id)) {
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

}  // namespace zortana::runtime
