// A host that reaches M-ZOR.dll and zorrt.dll only through LoadLibrary, as a script
// engine does, so that freeing the module unloads zorrt too: the dialog's window class,
// registered by the first opening, must go with zorrt's code, and a second load must
// open the dialog again. Prints one line per failed check; the exit status is their
// number.
//
//   detachhost

#include <windows.h>
// oleauto.h needs the types of windows.h first.
#include <oleauto.h>

#include <bit>
#include <cstdio>
#include <string>

#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::Field;

int g_failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("FAIL %s\n", what.c_str());
  }
}

constexpr char kWindowClass[] = "ZortanaFZorForm";
using ByName = HRESULT(__stdcall*)(const wchar_t*, REFIID, void**);
using Share = int (*)(const char*, void*, std::size_t);
using Withdraw = void (*)(const char*);
using CanUnload = HRESULT(__stdcall*)();

template <typename F>
F entry(HMODULE m, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

// Loads the module, runs one dialog that a one-second countdown answers, and frees the
// module again. Returns zorrt's instance handle while it was loaded.
HMODULE one_load(int round) {
  const std::string at = "load " + std::to_string(round) + ": ";
  HMODULE module = LoadLibraryA("M-ZOR.dll");
  HMODULE zorrt = GetModuleHandleA("zorrt.dll");
  check(module != nullptr && zorrt != nullptr, at + "M-ZOR.dll loads zorrt.dll");
  if (module == nullptr || zorrt == nullptr) return nullptr;
  auto share = entry<Share>(zorrt, "ZorrtShareRecord");
  auto withdraw = entry<Withdraw>(zorrt, "ZorrtWithdrawRecord");
  auto by_name = entry<ByName>(module, "CfDllGetClassObjectByName");
  auto can_unload = entry<CanUnload>(module, "DllCanUnloadNow");
  check(share != nullptr && withdraw != nullptr && by_name != nullptr && can_unload != nullptr,
        at + "entry points found");
  if (share == nullptr || withdraw == nullptr || by_name == nullptr || can_unload == nullptr) {
    return zorrt;
  }
  auto record = zortana::record::blank_record();
  zortana::record::ExchangeRecord r(record.data());
  r.set_integer(Field::COUNTDOWN_SECONDS, 1);
  r.set_integer(Field::DEFAULT_BUTTON, 2);
  check(share(mzor::kRecordName, record.data(), record.size()) == 0, at + "record shared");
  IClassFactory* factory = nullptr;
  IDispatch* form = nullptr;
  if (by_name(L"F-ZOR", IID_IClassFactory, reinterpret_cast<void**>(&factory)) == S_OK) {
    factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&form));
    factory->Release();
  }
  check(form != nullptr, at + "form made");
  if (form != nullptr) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    check(form->Invoke(mzor::kDispDoModal, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr,
                       nullptr) == S_OK &&
              result.boolVal == VARIANT_TRUE && r.unsigned_integer(Field::ANSWER_TIMEOUT) == 2,
          at + "the countdown answers the dialog");
    form->Release();
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  check(GetClassInfoExA(zorrt, kWindowClass, &wc) != FALSE,
        at + "the window class is registered while zorrt is loaded");
  withdraw(mzor::kRecordName);
  check(can_unload() == S_OK, at + "nothing alive: the module may unload");
  FreeLibrary(module);
  check(GetModuleHandleA("zorrt.dll") == nullptr, at + "zorrt.dll unloaded with the module");
  return zorrt;
}

}  // namespace

int main() {
  CoInitialize(nullptr);
  for (int round = 1; round <= 2; ++round) {
    HMODULE zorrt = one_load(round);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    check(zorrt != nullptr && GetClassInfoExA(zorrt, kWindowClass, &wc) == FALSE,
          "load " + std::to_string(round) + ": no window class left once zorrt is unloaded");
  }
  CoUninitialize();
  std::printf("detachhost: %d failure(s)\n", g_failures);
  return g_failures;
}
