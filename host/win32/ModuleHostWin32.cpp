// The module host on Windows: class objects through COM, the event entry found with
// GetProcAddress, the native window (or the host's event script; see
// host/ModuleWindow.h), and self-registration.

#include <objbase.h>
#include <windows.h>

#include <bit>
#include <cwchar>
#include <string>

#include "dialog/win32/Win32WindowSystem.h"
#include "host/FormSession.h"
#include "host/ModuleObject.h"
#include "host/ModuleWindow.h"
#include "host/win32/ComForm.h"
#include "host/win32/Registration.h"

namespace zortana::runtime {
namespace {

HostStatus class_object(InstanceHandle instance, IModuleHost** slot, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  ModuleObject* module = ModuleObject::claim(instance, slot);
  if (module == nullptr) return E_UNEXPECTED;
  IClassFactory* factory = make_form_factory(*module);
  module->object_gone();  // the factory, when made, counts itself now
  if (factory == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

// The folder of the module's file, with its trailing backslash.
std::string module_folder(InstanceHandle module) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  if (n == 0 || n == MAX_PATH) return {};
  std::string folder(path, n);
  const std::size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

}  // namespace

dialog::EntryPoint find_event_entry(InstanceHandle instance) {
  return reinterpret_cast<dialog::EntryPoint>(
      reinterpret_cast<void*>(GetProcAddress(instance, "F-ZOR")));
}

// The native window is always there to show; the terminal is not offered here.
dialog::BackendProbes platform_probes() {
  dialog::BackendProbes probes;
  probes.built[std::size_t(dialog::Backend::Headless)] = true;
  probes.built[std::size_t(dialog::Backend::Win32)] = true;
  return probes;
}

std::unique_ptr<dialog::WindowSystem> make_platform_window(dialog::Backend /*backend*/,
                                                           InstanceHandle module) {
  dialog::WindowOptions options;
  options.image_base = module_folder(module);
  return dialog::make_win32_window_system(options);
}

HostStatus ModuleHost::sDllGetClassObject(InstanceHandle instance, IModuleHost** module,
                                          const HostGuid& clsid, const HostGuid& iid, void** out) {
  if (clsid != std::bit_cast<GUID>(mzor::kClsidForm)) {
    if (out != nullptr) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return class_object(instance, module, iid, out);
}

HostStatus ModuleHost::sDllGetClassObjectByName(InstanceHandle instance, IModuleHost** module,
                                                const WideChar* name, const HostGuid& iid,
                                                void** out) {
  if (name == nullptr || std::wcscmp(name, L"F-ZOR") != 0) {
    if (out != nullptr) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return class_object(instance, module, iid, out);
}

HostStatus ModuleHost::sDllCanUnloadNow(InstanceHandle /*instance*/, IModuleHost** module) {
  return ModuleObject::release_unused(module) ? S_OK : S_FALSE;
}

HostStatus ModuleHost::sDllRegisterServer(InstanceHandle instance, IModuleHost** /*module*/) {
  return register_module(instance);
}

HostStatus ModuleHost::sDllUnregisterServer(InstanceHandle instance, IModuleHost** /*module*/) {
  return unregister_module(instance);
}

}  // namespace zortana::runtime
