#include "dialog/win32/OleLibraries.h"

namespace zortana::dialog {
namespace {

template <typename Function>
bool take(HMODULE module, const char* name, Function& out) {
  if (module == nullptr) return false;
  out = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return out != nullptr;
}

}  // namespace

const OleLibraries* ole_libraries() {
  static const OleLibraries* const loaded = []() -> const OleLibraries* {
    static OleLibraries f;
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    HMODULE oleaut32 = LoadLibraryW(L"oleaut32.dll");
    const bool all = take(oleacc, "LresultFromObject", f.lresult_from_object) &&
                     take(oleacc, "CreateStdAccessibleObject", f.create_std_accessible_object) &&
                     take(oleacc, "AccessibleObjectFromWindow", f.accessible_object_from_window) &&
                     take(ole32, "CoInitializeEx", f.co_initialize_ex) &&
                     take(ole32, "CoUninitialize", f.co_uninitialize) &&
                     take(ole32, "CoDisconnectObject", f.co_disconnect_object) &&
                     take(oleaut32, "SysAllocString", f.sys_alloc_string);
    return all ? &f : nullptr;
  }();
  return loaded;
}

}  // namespace zortana::dialog
