// zorrt.dll's own COM server and its attach and detach: the class object of
// Zortana.Record, its unload answer and its self-registration (regsvr32 zorrt.dll), and
// the window class of the dialog given back when the DLL is unloaded.

#include <objbase.h>
#include <windows.h>

#include <bit>

#include "dialog/win32/Win32WindowSystem.h"
#include "host/win32/ComRecord.h"
#include "host/win32/Registration.h"

namespace {

HINSTANCE g_zorrt = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) g_zorrt = instance;
  // Unloaded while the process goes on (no reserved pointer): a window class left
  // registered would keep a window procedure in code that is gone, for the next load
  // to find. At process exit the system takes every class back itself.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    zortana::dialog::unregister_window_class();
  }
  return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (clsid != std::bit_cast<CLSID>(mzor::kClsidRecord)) return CLASS_E_CLASSNOTAVAILABLE;
  IClassFactory* factory = zortana::runtime::make_record_factory();
  if (factory == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

extern "C" HRESULT WINAPI DllCanUnloadNow() {
  return zortana::runtime::record_server_in_use() ? S_FALSE : S_OK;
}

extern "C" HRESULT WINAPI DllRegisterServer() {
  return zortana::runtime::register_server(g_zorrt, zortana::runtime::kRecordServer);
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  return zortana::runtime::unregister_server(zortana::runtime::kRecordServer);
}
