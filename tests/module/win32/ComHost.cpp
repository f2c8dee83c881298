// A COM host for M-ZOR.dll under Wine: each scenario checks what a real host relies
// on and prints one line per failed check; the exit status is the number of failures.
//
//   comhost typelib | unload | by-class-click | by-name-click | countdown | access-key
//           | escape | host-deactivate | picture | pointer-click | show SECONDS

#include <windows.h>
// oleauto.h needs the types of windows.h first.
#include <commctrl.h>
#include <oleauto.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/ModuleLoads.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "tests/StatementNumbers.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

int g_failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("FAIL %s\n", what.c_str());
  }
}

const GUID kClsid = std::bit_cast<GUID>(mzor::kClsidForm);
const GUID kLibId = std::bit_cast<GUID>(mzor::kLibId);
const GUID kMethodSet = std::bit_cast<GUID>(mzor::kIidMethodSet);
const GUID kEventSet = std::bit_cast<GUID>(mzor::kIidEventSet);

// The host's record, shared with the dialog by name and length.
zortana::record::RecordBuffer g_record = zortana::record::blank_record();

void prepare_record(int button_set, int default_button, int countdown) {
  g_record = zortana::record::blank_record();
  ExchangeRecord r(g_record.data());
  r.set_integer(Field::BUTTON_SET, std::int16_t(button_set));
  r.set_integer(Field::DEFAULT_BUTTON, std::int16_t(default_button));
  r.set_integer(Field::COUNTDOWN_SECONDS, std::int16_t(countdown));
  r.set_integer(Field::ICON_INDEX, 5);
  r.set_integer(Field::POS_MODE, 2);
  const struct {
    Field field;
    const char* text;
  } texts[] = {{Field::TITLE, "Zortana"},
               {Field::LINE_1, "The file has changed."},
               {Field::LINE_2, "Save it before closing?"},
               {Field::TIP_BT2, "Close & keep the file"}};
  for (const auto& t : texts) {
    std::memcpy(g_record.data() + zortana::record::layout(t.field).offset, t.text,
                std::strlen(t.text));
  }
  r.set_integer(Field::ANSWER_BUTTON, -1);
  r.set_integer(Field::ANSWER_CHECK, -1);
  r.set_unsigned_integer(Field::ANSWER_TIMEOUT, 0xFFFF);
}

int answer(Field f) {
  return ExchangeRecord(g_record.data()).integer(f);
}

HWND g_host = nullptr;
IDispatch* g_form = nullptr;
bool g_owner_was_disabled = false;
int g_press = 0;  // BT number to press, 0 none
enum class Press { Message, Keyboard, Escape, Deactivate } g_how = Press::Message;

HWND dialog_window() {
  return FindWindowA("ZortanaFZorForm", nullptr);
}

HRESULT call(IDispatch* d, DISPID id, WORD flags, VARIANT* arg, VARIANT* result) {
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS p{arg, nullptr, arg != nullptr ? 1u : 0u, 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    p.rgdispidNamedArgs = &put;
    p.cNamedArgs = 1;
  }
  return d->Invoke(id, IID_NULL, 0, flags, &p, result, nullptr, nullptr);
}

void send_escape() {
  INPUT in[2] = {};
  for (int i = 0; i < 2; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = VK_ESCAPE;
    in[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(2, in, sizeof(INPUT));
}

void send_alt_key(char key) {
  INPUT in[4] = {};
  const WORD keys[4] = {VK_MENU, WORD(key), WORD(key), VK_MENU};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = (i >= 2) ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, in, sizeof(INPUT));
}

HWND g_tooltip = nullptr;

BOOL CALLBACK find_tooltip(HWND h, LPARAM form) {
  char cls[64];
  GetClassNameA(h, cls, sizeof cls);
  if (std::strcmp(cls, TOOLTIPS_CLASSA) == 0 &&
      GetWindow(h, GW_OWNER) == reinterpret_cast<HWND>(form)) {
    g_tooltip = h;
    return FALSE;
  }
  return TRUE;
}

std::string text_of(HWND h) {
  char text[256] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

// What the open dialog shows for the record of the button-set-3 scenarios: native
// controls with the record's texts, Windows-1252 bytes as they are, labels without
// access keys, a tip from comctl32.
void check_window(HWND form) {
  struct Text {
    int control;
    const char* text;
  };
  for (const Text& t :
       {Text{0, "Zortana"}, Text{9, "The file has changed."}, Text{4, "Save it before closing?"},
        Text{6, "&S\xED"}, Text{7, "&No"}, Text{8, "Cance&lar"}}) {
    HWND h = t.control == 0 ? form : GetDlgItem(form, t.control);
    check(text_of(h) == t.text, "control " + std::to_string(t.control) + " shows '" + t.text + "'");
  }
  for (int label : {4, 5, 9, 11, 12}) {
    check((GetWindowLongA(GetDlgItem(form, label), GWL_STYLE) & SS_NOPREFIX) != 0,
          "labels shown literally");
  }
  check(!IsWindowVisible(GetDlgItem(form, 13)), "CHECK1 hidden without a caption");
  check(GetFocus() == GetDlgItem(form, 7), "the default button BT2 has the focus");
  g_tooltip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &find_tooltip, reinterpret_cast<LPARAM>(form));
  check(g_tooltip != nullptr, "a comctl32 tooltip belongs to the dialog");
  if (g_tooltip != nullptr) {
    char tip[128] = {};
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = form;
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(form, 7));
    ti.lpszText = tip;
    SendMessageA(g_tooltip, TTM_GETTEXTA, sizeof tip, reinterpret_cast<LPARAM>(&ti));
    check(std::string(tip) == "Close & keep the file", std::string("BT2's tip is '") + tip + "'");
  }
}

bool g_check_window = false;

// Runs inside the dialog's modal loop: presses the button once the dialog is up.
void CALLBACK press_later(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND form = dialog_window();
  if (form == nullptr || !IsWindowVisible(form)) return;
  KillTimer(nullptr, timer);
  g_owner_was_disabled = !IsWindowEnabled(g_host);
  if (g_check_window) check_window(form);
  switch (g_how) {
    case Press::Message:
      SendMessageA(GetDlgItem(form, 5 + g_press), BM_CLICK, 0, 0);
      break;
    case Press::Keyboard:
      SetForegroundWindow(form);
      send_alt_key('N');
      break;
    case Press::Escape:
      SetForegroundWindow(form);
      send_escape();
      break;
    case Press::Deactivate: {
      VARIANT r;
      VariantInit(&r);
      check(call(g_form, mzor::kDispDeactivate, DISPATCH_METHOD, nullptr, &r) == S_OK &&
                r.boolVal == VARIANT_TRUE,
            "Deactivate from the host closes the open form");
      break;
    }
  }
}

void make_host_window() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ComHostMain";
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  RegisterClassA(&wc);
  g_host = CreateWindowExA(0, "ComHostMain", "COM host", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300,
                           nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(g_host, SW_SHOW);
  SetForegroundWindow(g_host);
  SetActiveWindow(g_host);
}

// Pumps messages for a while: a tick arriving after the form closed would show here.
void pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  MSG msg;
  while (GetTickCount() < end) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
}

IDispatch* form_by_class() {
  IDispatch* d = nullptr;
  const HRESULT hr = CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&d));
  check(hr == S_OK && d != nullptr, "CoCreateInstance(CLSID of F-ZOR) through the registry");
  return d;
}

using ByName = HRESULT(__stdcall*)(const wchar_t*, REFIID, void**);

IDispatch* form_by_name(HMODULE module) {
  auto by_name = reinterpret_cast<ByName>(
      reinterpret_cast<void*>(GetProcAddress(module, "CfDllGetClassObjectByName")));
  check(by_name != nullptr, "CfDllGetClassObjectByName exported");
  if (by_name == nullptr) return nullptr;
  IClassFactory* factory = nullptr;
  check(by_name(L"F-ZOR", IID_IClassFactory, reinterpret_cast<void**>(&factory)) == S_OK,
        "class object by the name F-ZOR");
  void* none = &factory;
  check(by_name(L"F-ZOX", IID_IClassFactory, &none) == CLASS_E_CLASSNOTAVAILABLE && none == nullptr,
        "another name is not available");
  if (factory == nullptr) return nullptr;
  IDispatch* d = nullptr;
  check(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&d)) == S_OK,
        "CreateInstance of the form");
  factory->Release();
  return d;
}

// Opens the form modally through IDispatch with the press arranged; checks the result.
void modal_run(IDispatch* form, const char* scenario, int expect_button, int expect_timeout,
               bool expect_owner_disabled, bool expect_answered = true) {
  if (form == nullptr) return;
  g_form = form;
  ZorrtShareRecord(mzor::kRecordName, g_record.data(), g_record.size());
  if (g_press != 0 || g_how != Press::Message) SetTimer(nullptr, 0, 200, &press_later);
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"DoModal");
  check(form->GetIDsOfNames(IID_NULL, &name, 1, 0, &id) == S_OK && id == mzor::kDispDoModal,
        std::string(scenario) + ": DoModal found by name");
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = call(form, id, DISPATCH_METHOD, nullptr, &result);
  check(hr == S_OK && result.vt == VT_BOOL && (result.boolVal != VARIANT_FALSE) == expect_answered,
        std::string(scenario) +
            (expect_answered ? ": DoModal returns true" : ": DoModal returns false"));
  check(answer(Field::ANSWER_BUTTON) == expect_button,
        std::string(scenario) + ": ANSWER_BUTTON " + std::to_string(answer(Field::ANSWER_BUTTON)));
  check(
      answer(Field::ANSWER_TIMEOUT) == expect_timeout,
      std::string(scenario) + ": ANSWER_TIMEOUT " + std::to_string(answer(Field::ANSWER_TIMEOUT)));
  check(g_owner_was_disabled == expect_owner_disabled,
        std::string(scenario) + ": host window disabled while open");
  check(IsWindowEnabled(g_host) != FALSE, std::string(scenario) + ": host window enabled again");
  check(dialog_window() == nullptr, std::string(scenario) + ": dialog window gone");
  const auto after = g_record;
  pump(1500);
  check(after == g_record, std::string(scenario) + ": nothing happens after the form closed");
  ZorrtWithdrawRecord(mzor::kRecordName);
  std::printf("%s: button=%d check=%d timeout=%d\n", scenario, answer(Field::ANSWER_BUTTON),
              answer(Field::ANSWER_CHECK), answer(Field::ANSWER_TIMEOUT));
}

void typelib_scenario() {
  ITypeLib* lib = nullptr;
  check(LoadTypeLibEx(L"M-ZOR.dll", REGKIND_NONE, &lib) == S_OK, "type library in M-ZOR.dll");
  if (lib == nullptr) return;
  BSTR name = nullptr;
  lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
  check(name != nullptr && std::wcscmp(name, L"M-ZOR") == 0, "library named M-ZOR");
  SysFreeString(name);
  TLIBATTR* attr = nullptr;
  lib->GetLibAttr(&attr);
  check(attr->guid == kLibId && attr->wMajorVerNum == 2026 && attr->wMinorVerNum == 4 &&
            attr->lcid == 0x0409,
        "library identifier, version 2026.4, locale 0x0409");
#ifdef _WIN64
  check(attr->syskind == SYS_WIN64, "library for 64-bit Windows in the 64-bit build");
#else
  check(attr->syskind == SYS_WIN32, "library for 32-bit Windows");
#endif
  lib->ReleaseTLibAttr(attr);

  struct Type {
    const wchar_t* name;
    const GUID* id;
    TYPEKIND kind;
    bool hidden;
  };
  for (const Type& t : {Type{L"F-ZOR", &kClsid, TKIND_COCLASS, false},
                        Type{L"_MethodSetF-ZOR", &kMethodSet, TKIND_DISPATCH, true},
                        Type{L"_EventSetF-ZOR", &kEventSet, TKIND_DISPATCH, true}}) {
    ITypeInfo* info = nullptr;
    check(lib->GetTypeInfoOfGuid(*t.id, &info) == S_OK, "type info of " + std::to_string(t.kind));
    if (info == nullptr) continue;
    BSTR n = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &n, nullptr, nullptr, nullptr);
    check(n != nullptr && std::wcscmp(n, t.name) == 0, "type name with its hyphen");
    SysFreeString(n);
    TYPEATTR* a = nullptr;
    info->GetTypeAttr(&a);
    check(a->typekind == t.kind && ((a->wTypeFlags & TYPEFLAG_FHIDDEN) != 0) == t.hidden,
          "type kind and hidden flag");
    if (t.kind == TKIND_COCLASS) {
      check(a->cImplTypes == 2 && a->wMajorVerNum == 1 && a->wMinorVerNum == 0,
            "F-ZOR 1.0 with two interfaces");
      for (UINT i = 0; i < a->cImplTypes; ++i) {
        INT flags = 0;
        info->GetImplTypeFlags(i, &flags);
        HREFTYPE ref = 0;
        info->GetRefTypeOfImplType(i, &ref);
        ITypeInfo* impl = nullptr;
        info->GetRefTypeInfo(ref, &impl);
        BSTR in = nullptr;
        if (impl != nullptr) impl->GetDocumentation(MEMBERID_NIL, &in, nullptr, nullptr, nullptr);
        const bool source = (flags & IMPLTYPEFLAG_FSOURCE) != 0;
        check((flags & IMPLTYPEFLAG_FDEFAULT) != 0 && in != nullptr &&
                  std::wcscmp(in, source ? L"_EventSetF-ZOR" : L"_MethodSetF-ZOR") == 0,
              "default and default source interfaces");
        SysFreeString(in);
        if (impl != nullptr) impl->Release();
      }
    }
    if (t.id == &kMethodSet) {
      struct Member {
        const wchar_t* name;
        MEMBERID id;
      };
      for (const Member& m :
           {Member{L"Activate", mzor::kDispActivate}, Member{L"Deactivate", mzor::kDispDeactivate},
            Member{L"DoModal", mzor::kDispDoModal}, Member{L"DoModal2", mzor::kDispDoModal2},
            Member{L"Enabled", mzor::kDispEnabled}}) {
        MEMBERID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(m.name)};
        check(info->GetIDsOfNames(names, 1, &id) == S_OK && id == m.id,
              "member identifier by name");
      }
      int own = 0;  // a dispatch interface lists IUnknown's and IDispatch's methods too
      for (UINT i = 0; i < a->cFuncs; ++i) {
        FUNCDESC* f = nullptr;
        info->GetFuncDesc(i, &f);
        if (f->memid >= 0x60000000 && f->memid < 0x60020000) {
          info->ReleaseFuncDesc(f);
          continue;
        }
        ++own;
        const bool modal2 = f->memid == mzor::kDispDoModal2;
        check(f->elemdescFunc.tdesc.vt == VT_BOOL && f->cParams == (modal2 ? 1 : 0),
              "methods return a boolean: member " + std::to_string(f->memid) + " vt " +
                  std::to_string(f->elemdescFunc.tdesc.vt) + " kind " +
                  std::to_string(f->funckind));
        if (modal2) {
          check(f->lprgelemdescParam[0].tdesc.vt == VT_VARIANT &&
                    (f->lprgelemdescParam[0].paramdesc.wParamFlags & PARAMFLAG_FOPT) != 0,
                "DoModal2 takes an optional variant");
          BSTR names[2] = {};
          UINT got = 0;
          info->GetNames(f->memid, names, 2, &got);
          check(got == 2 && std::wcscmp(names[1], L"ModalStyle") == 0,
                "the argument is named ModalStyle");
          for (UINT k = 0; k < got; ++k) SysFreeString(names[k]);
        }
        info->ReleaseFuncDesc(f);
      }
      check(own == 4 && a->cVars == 1, "four methods and one property of its own");
    }
    info->ReleaseTypeAttr(a);
    info->Release();
  }
  lib->Release();
}

using NoArgs = HRESULT(__stdcall*)();
using ByClass = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

DWORD WINAPI idle_thread(void*) {
  return 0;
}

void unload_scenario() {
  using zortana::runtime::ModuleLoads;
  const std::int32_t loads = ModuleLoads::count();
  HMODULE m = LoadLibraryA("M-ZOR.dll");
  check(m != nullptr, "M-ZOR.dll loads");
  if (m == nullptr) return;
  check(ModuleLoads::count() == loads + 1, "process attach counts the module");
  HANDLE thread = CreateThread(nullptr, 0, &idle_thread, nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  check(ModuleLoads::count() == loads + 1, "thread attach and detach change nothing");
  auto can_unload =
      reinterpret_cast<NoArgs>(reinterpret_cast<void*>(GetProcAddress(m, "DllCanUnloadNow")));
  auto by_class =
      reinterpret_cast<ByClass>(reinterpret_cast<void*>(GetProcAddress(m, "DllGetClassObject")));
  check(can_unload() == S_OK, "nothing alive: may unload");
  IClassFactory* factory = nullptr;
  void* none = &factory;
  check(by_class(kLibId, IID_IClassFactory, &none) == CLASS_E_CLASSNOTAVAILABLE && none == nullptr,
        "other class identifiers are not available");
  check(by_class(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)) == S_OK,
        "class object by CLSID");
  check(can_unload() == S_FALSE, "factory alive: may not unload");
  factory->LockServer(TRUE);
  IDispatch* form = nullptr;
  factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&form));
  factory->Release();
  check(can_unload() == S_FALSE, "form and lock alive");
  VARIANT v;
  VariantInit(&v);
  check(call(form, mzor::kDispEnabled, DISPATCH_PROPERTYGET, nullptr, &v) == S_OK &&
            v.boolVal == VARIANT_TRUE,
        "Enabled reads true");
  VARIANT off;
  VariantInit(&off);
  off.vt = VT_BOOL;
  off.boolVal = VARIANT_FALSE;
  check(call(form, mzor::kDispEnabled, DISPATCH_PROPERTYPUT, &off, nullptr) == S_OK,
        "Enabled written");
  check(call(form, mzor::kDispEnabled, DISPATCH_PROPERTYGET, nullptr, &v) == S_OK &&
            v.boolVal == VARIANT_FALSE,
        "Enabled reads false");
  check(call(form, mzor::kDispActivate, DISPATCH_METHOD, nullptr, &v) == S_OK &&
            v.boolVal == VARIANT_FALSE,
        "Activate on a closed form is false");
  check(call(form, 12345, DISPATCH_METHOD, nullptr, &v) == DISP_E_MEMBERNOTFOUND, "unknown member");
  form->Release();
  check(can_unload() == S_FALSE, "lock held");
  by_class(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  factory->LockServer(FALSE);
  factory->Release();
  check(can_unload() == S_OK, "all gone: may unload");
  FreeLibrary(m);
  check(ModuleLoads::count() == loads && ModuleLoads::may_clean_up() != 0,
        "process detach uncounts the module");
}

// A 48 by 48 bitmap file of one colour (24 bits, bottom-up rows of 144 bytes).
void write_bitmap(const std::string& path) {
  std::string bytes(54 + 48 * 144, '\0');
  auto put32 = [&bytes](std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, std::uint32_t(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 48);
  put32(22, 48);
  bytes[26] = 1;
  bytes[28] = 24;
  for (std::size_t i = 54; i < bytes.size(); ++i) bytes[i] = char(0x80);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

std::string folder_of_exe() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1);
}

// Where "..\Img\Zor\Warning.bmp" is found: against the module's folder only, by the
// rule every window system shares (beside the current directory is not found); found
// nowhere, PictureFile is refused and reported.
void picture_scenario() {
  const std::string bin = folder_of_exe();  // the module's folder
  const std::string top = bin + "..\\";
  for (const char* dir :
       {"Img", "Img\\Zor", "pictest", "pictest\\Bin", "pictest\\Img", "pictest\\Img\\Zor"}) {
    CreateDirectoryA((top + dir).c_str(), nullptr);
  }
  const std::string beside_module = top + "Img\\Zor\\Warning.bmp";
  const std::string beside_cwd = top + "pictest\\Img\\Zor\\Warning.bmp";
  struct Case {
    const char* name;
    bool near_module, near_cwd;
    bool reported;
  };
  for (const Case& c :
       {Case{"nowhere", false, false, true}, Case{"current directory only", false, true, true},
        Case{"module folder", true, false, false}}) {
    DeleteFileA(beside_module.c_str());
    DeleteFileA(beside_cwd.c_str());
    if (c.near_module) write_bitmap(beside_module);
    if (c.near_cwd) write_bitmap(beside_cwd);
    SetCurrentDirectoryA((top + "pictest\\Bin").c_str());
    zortana::runtime::ProcedureRuntime::instance().clear_reports();
    prepare_record(1, 1, 0);
    g_press = 1;
    IDispatch* form = form_by_class();
    modal_run(form, c.name, 1, 0, true);
    if (form != nullptr) form->Release();
    bool reported = false;
    for (const auto& r : zortana::runtime::ProcedureRuntime::instance().reports()) {
      reported = reported || r.statement == zortana::testing::statements::kIconPicture;
    }
    check(reported == c.reported, std::string(c.name) + ": refused PictureFile reported as 446");
  }
  DeleteFileA(beside_cwd.c_str());
  SetCurrentDirectoryA(bin.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: comhost SCENARIO\n");
    return 2;
  }
  const std::string scenario = argv[1];
  CoInitialize(nullptr);
  make_host_window();
  if (scenario == "typelib") {
    typelib_scenario();
  } else if (scenario == "picture") {
    picture_scenario();
  } else if (scenario == "unload") {
    unload_scenario();
  } else if (scenario == "by-class-click") {
    prepare_record(3, 2, 30);  // Si, No, Cancelar
    g_press = 2;
    g_check_window = true;
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), 2, 0, true);
    if (form != nullptr) form->Release();
  } else if (scenario == "by-name-click") {
    HMODULE m = LoadLibraryA("M-ZOR.dll");
    prepare_record(1, 1, 0);  // Aceptar, Cancelar
    g_press = 1;
    IDispatch* form = form_by_name(m);
    modal_run(form, scenario.c_str(), 1, 0, true);
    if (form != nullptr) form->Release();
  } else if (scenario == "access-key") {
    prepare_record(3, 1, 0);
    g_press = 2;
    g_how = Press::Keyboard;
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), 2, 0, true);
    if (form != nullptr) form->Release();
  } else if (scenario == "escape") {
    prepare_record(3, 1, 0);  // closed by the user: no answer
    g_how = Press::Escape;
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), -1, -1, true, false);
    if (form != nullptr) form->Release();
  } else if (scenario == "countdown") {
    prepare_record(3, 3, 2);
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), -1, 3, false);
    if (form != nullptr) form->Release();
  } else if (scenario == "host-deactivate") {
    prepare_record(3, 1, 0);
    g_how = Press::Deactivate;
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), -1, -1, true);
    if (form != nullptr) form->Release();
  } else if (scenario == "pointer-click") {
    prepare_record(3, 1, 20);  // pressed from outside: the suite clicks BT3 with xdotool
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), 3, 0, false);
    if (form != nullptr) form->Release();
  } else if (scenario == "show" && argc > 2) {
    prepare_record(3, 2, std::atoi(argv[2]));
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), -1, 2, false);
    if (form != nullptr) form->Release();
  } else {
    std::printf("unknown scenario %s\n", scenario.c_str());
    return 2;
  }
  DestroyWindow(g_host);
  CoUninitialize();
  std::printf("%s: %d failure(s)\n", scenario.c_str(), g_failures);
  return g_failures;
}
