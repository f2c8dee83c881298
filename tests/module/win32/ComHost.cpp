// A COM host for M-ZOR.dll under Wine: each scenario checks what a real host relies
// on and prints one line per failed check; the exit status is the number of failures.
//
//   comhost typelib | unload | by-class-click | by-name-click | countdown | access-key
//           | escape | host-deactivate | picture | pointer-click | show SECONDS
//           | no-record | class-info | record-object

#include <windows.h>
// oleauto.h needs the types of windows.h first.
#include <commctrl.h>
#include <ocidl.h>
#include <oleauto.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/win32/Win32WindowSystem.h"
#include "host/ModuleLoads.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"
#include "tests/StatementNumbers.h"
#include "zortana/mzor.h"

namespace {

using zortana::record::ExchangeRecord;
using zortana::record::Field;

// check() alone raises this count, and main returns it. A function that leaves early on a null
// pointer therefore adds nothing itself; the check made just before, where the pointer was
// obtained, has to count the failure.
int g_failures = 0;

// A failed check doesn't end the scenario: the count goes up and the next line runs. Code that
// needs the checked pointer afterwards must test it again itself, as typelib_scenario does with
// lib.
void check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("FAIL %s\n", what.c_str());
  }
}

// std::bit_cast compiles only if both types have the same size and are trivially copyable, so a
// change in the layout of the mzor identifiers stops the build instead of giving wrong GUIDs at
// run time.
const GUID kClsid = std::bit_cast<GUID>(mzor::kClsidForm);
const GUID kLibId = std::bit_cast<GUID>(mzor::kLibId);
const GUID kMethodSet = std::bit_cast<GUID>(mzor::kIidMethodSet);
const GUID kEventSet = std::bit_cast<GUID>(mzor::kIidEventSet);

// The host's record, shared with the dialog by name and length.
zortana::record::RecordBuffer g_record = zortana::record::blank_record();

// Call this before modal_run, which shares the address g_record has at that moment. Starting again
// from a blank record keeps the texts and answers of an earlier run out of the next one, which
// matters to picture_scenario with its three runs.
void prepare_record(int button_set, int default_button, int countdown) {
  g_record = zortana::record::blank_record();
  ExchangeRecord r(g_record.data());
  r.set_integer(Field::BUTTON_SET, std::int16_t(button_set));
  r.set_integer(Field::DEFAULT_BUTTON, std::int16_t(default_button));
  r.set_integer(Field::COUNTDOWN_SECONDS, std::int16_t(countdown));
  r.set_integer(Field::ICON_INDEX, 5);
  r.set_integer(Field::POS_MODE, 2);
  // Each text is copied without its terminator and without a length check, so it must fit its
  // field. "Zortana" overwrites 7 bytes of TITLE and the rest of the field keeps what
  // blank_record() put there.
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
  // These values mark answers the dialog hasn't written. 0xFFFF is -1 in 16 bits, so an untouched
  // ANSWER_TIMEOUT reads as -1 through answer(), which is what the escape scenario expects, while
  // a pressed button is expected to leave 0 there.
  r.set_integer(Field::ANSWER_BUTTON, -1);
  r.set_integer(Field::ANSWER_CHECK, -1);
  r.set_unsigned_integer(Field::ANSWER_TIMEOUT, 0xFFFF);
}

// A new view over g_record is made for each call, so the result is what the shared bytes hold now,
// including what the dialog wrote during its modal loop.
int answer(Field f) {
  return ExchangeRecord(g_record.data()).integer(f);
}

HWND g_host = nullptr;
// modal_run puts the open form here because press_later is a timer callback and gets no pointer of
// the test's own. It is a borrowed pointer: the scenario that made the form releases it.
IDispatch* g_form = nullptr;
// press_later is the one place that sets this. Where no press is arranged it stays false, so those
// scenarios tell modal_run to expect false whatever the real state of the host window was.
bool g_owner_was_disabled = false;
int g_press = 0;  // BT number to press, 0 none
// Message together with g_press 0 means that nobody presses, and modal_run then starts no timer.
// The other three ways work with g_press 0 as well, since they don't look up a button.
enum class Press { Message, Keyboard, Escape, Deactivate } g_how = Press::Message;

// The search goes by window class over the top-level windows and gives null when there is none, so
// it serves both to wait for the dialog to appear and to check that it has gone.
HWND dialog_window() {
  return FindWindowA("ZortanaFZorForm", nullptr);
}

// Invokes a member with one argument or none. A null arg gives a count of 0, and result may be
// null for a property write. No EXCEPINFO is passed, so the caller learns of a failure through the
// HRESULT alone; do_modal_dispatch and record_call are the ones that return a description.
HRESULT call(IDispatch* d, DISPID id, WORD flags, VARIANT* arg, VARIANT* result) {
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS p{arg, nullptr, arg != nullptr ? 1u : 0u, 0};
  // By the rules of IDispatch the new value of a property write is a named argument with the
  // identifier DISPID_PROPERTYPUT. The variable put has to live until Invoke returns, as p holds
  // its address.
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
  // SendInput feeds the system's keyboard input, which goes to the foreground window and not to a
  // chosen handle. That is why press_later brings the form to the front first.
  SendInput(2, in, sizeof(INPUT));
}

void send_alt_key(char key) {
  INPUT in[4] = {};
  // The order is Alt down, key down, key up, Alt up, with entries 2 and 3 being the releases. The
  // key must be an upper-case letter or a digit, since those characters equal their virtual-key
  // codes.
  const WORD keys[4] = {VK_MENU, WORD(key), WORD(key), VK_MENU};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = (i >= 2) ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, in, sizeof(INPUT));
}

HWND g_tooltip = nullptr;

// Looks for a tooltip by its owner, because a tooltip is a top-level window that GetDlgItem can't
// find among the form's children. When there is no match g_tooltip isn't touched, so the caller
// clears it before the search.
BOOL CALLBACK find_tooltip(HWND h, LPARAM form) {
  char cls[64];
  GetClassNameA(h, cls, sizeof cls);
  if (std::strcmp(cls, TOOLTIPS_CLASSA) == 0 &&
      GetWindow(h, GW_OWNER) == reinterpret_cast<HWND>(form)) {
    g_tooltip = h;
    // FALSE ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

// The buffer takes 255 bytes and a terminator, so a longer text comes back cut. A window without
// text gives an empty string.
std::string text_of(HWND h) {
  char text[256] = {};
  GetWindowTextA(h, text, sizeof text);
  return text;
}

// What the form draws for a control without a window (the labels), through its test
// message, in Windows-1252 as the record holds it.
std::string drawn_text_of(HWND form, int control) {
  // Windows gives the same number for the same registered string throughout a session, so the test
  // and the form agree on the message by its name alone. The number can't change, so one
  // registration per process is enough.
  static const UINT message = RegisterWindowMessageW(zortana::dialog::kShownControlMessage);
  zortana::dialog::ShownControl shown{};
  // SendMessageW returns after the form has handled the message, so shown is filled by the next
  // line. Its address can be passed as it is because the form's DLL runs in this process.
  SendMessageW(form, message, WPARAM(control), reinterpret_cast<LPARAM>(&shown));
  char text[256] = {};
  WideCharToMultiByte(1252, 0, shown.text, -1, text, sizeof text, nullptr, nullptr);
  return text;
}

// What the open dialog shows for the record of the button-set-3 scenarios: native
// controls with the record's texts, Windows-1252 bytes as they are, labels drawn by the
// form, a tip from comctl32.
void check_window(HWND form) {
  struct Text {
    int control;
    const char* text;
  };
  // Control 0 stands for the form itself, whose text is its title. The bytes are Windows-1252:
  // \xED is the accented i of the first button's caption.
  for (const Text& t :
       {Text{0, "Zortana"}, Text{9, "The file has changed."}, Text{4, "Save it before closing?"},
        Text{6, "&S\xED"}, Text{7, "&No"}, Text{8, "Cance&lar"}}) {
    // A control without a window makes GetDlgItem return null, and the text is then asked of the
    // form. Control 7 goes through text_of and gives "&No"; control 9 is a drawn label and goes
    // through drawn_text_of.
    HWND h = t.control == 0 ? form : GetDlgItem(form, t.control);
    const std::string shown = h != nullptr ? text_of(h) : drawn_text_of(form, t.control);
    check(shown == t.text, "control " + std::to_string(t.control) + " shows '" + t.text + "'");
  }
  for (int label : {4, 5, 9, 11, 12}) {
    check(GetDlgItem(form, label) == nullptr, "labels drawn by the form, no window of their own");
  }
  check(!IsWindowVisible(GetDlgItem(form, 13)), "CHECK1 hidden without a caption");
  // GetFocus answers for the calling thread. It works here because press_later, and so this
  // function, runs on the thread that shows the dialog. BT2 is expected because by-class-click
  // prepares default button 2.
  check(GetFocus() == GetDlgItem(form, 7), "the default button BT2 has the focus");
  g_tooltip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &find_tooltip, reinterpret_cast<LPARAM>(form));
  check(g_tooltip != nullptr, "a comctl32 tooltip belongs to the dialog");
  if (g_tooltip != nullptr) {
    char tip[128] = {};
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    // With TTF_IDISHWND the tool is identified by the button's window handle in uId and not by a
    // control number. The form's handle and the flag have to match as well for the tooltip to find
    // the tool.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = form;
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(form, 7));
    ti.lpszText = tip;
    SendMessageA(g_tooltip, TTM_GETTEXTA, sizeof tip, reinterpret_cast<LPARAM>(&ti));
    check(std::string(tip) == "Close & keep the file", std::string("BT2's tip is '") + tip + "'");
  }
}

// Set by by-class-click alone, whose record (button set 3, default button 2) is the one
// check_window's expected texts and focus belong to.
bool g_check_window = false;

// Runs inside the dialog's modal loop: presses the button once the dialog is up.
void CALLBACK press_later(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND form = dialog_window();
  // The timer repeats every 200 ms, so returning here simply tries again at the next tick until
  // the form is visible.
  if (form == nullptr || !IsWindowVisible(form)) return;
  // The timer is stopped before anything is pressed, because closing the form can dispatch further
  // messages and a second tick would press again. It was set without a window, so it is named by
  // the identifier passed to this callback.
  KillTimer(nullptr, timer);
  // This has to be read while the form is open. After the press the form may be gone, and
  // modal_run expects the host window to be enabled again by then.
  g_owner_was_disabled = !IsWindowEnabled(g_host);
  if (g_check_window) check_window(form);
  switch (g_how) {
    case Press::Message:
      // The buttons' control numbers follow their BT numbers at a distance of 5: g_press 2 clicks
      // control 7. The message goes straight to the button, so the form doesn't need to be in the
      // foreground.
      SendMessageA(GetDlgItem(form, 5 + g_press), BM_CLICK, 0, 0);
      break;
    case Press::Keyboard:
      SetForegroundWindow(form);
      // Alt+N is the access key of "&No", the second button of set 3.
      send_alt_key('N');
      break;
    case Press::Escape:
      SetForegroundWindow(form);
      send_escape();
      break;
    case Press::Deactivate: {
      // Deactivate is called from inside DoModal's own message loop, so the form is entered again
      // while its modal call is still running. DoModal is then expected to return true with both
      // answers still at -1.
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
  // Dispatching also runs timer callbacks, so a timer the form left behind would still act on the
  // record here. The short sleep keeps the loop from using a whole processor.
  const DWORD end = GetTickCount() + ms;
  MSG msg;
  while (GetTickCount() < end) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
}

// Creation goes through the registry, so M-ZOR.dll must be registered before this runs. The caller
// owns the reference it gets; on failure the pointer is null and the check has counted it.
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
  // none starts as a non-null pointer on purpose: the check passes only if the refused call sets
  // its output to null, and not if it merely leaves it alone.
  void* none = &factory;
  check(by_name(L"F-ZOX", IID_IClassFactory, &none) == CLASS_E_CLASSNOTAVAILABLE && none == nullptr,
        "another name is not available");
  if (factory == nullptr) return nullptr;
  IDispatch* d = nullptr;
  check(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&d)) == S_OK,
        "CreateInstance of the form");
  // The form is returned after its factory has been released, so it has to work without the
  // factory. The caller releases the form.
  factory->Release();
  return d;
}

// Opens the form modally through IDispatch with the press arranged; checks the result.
void modal_run(IDispatch* form, const char* scenario, int expect_button, int expect_timeout,
               bool expect_owner_disabled, bool expect_answered = true) {
  // The functions that create the form have already counted a missing one.
  if (form == nullptr) return;
  g_form = form;
  // The record must be shared before DoModal, which fails without one, as no_record_scenario
  // shows. g_form likewise has to be set before the timer below can fire.
  ZorrtShareRecord(mzor::kRecordName, g_record.data(), g_record.size());
  // Escape leaves g_press at 0 but changes g_how, so it gets the timer. Countdown changes neither,
  // so no timer runs and the form has to end by itself.
  if (g_press != 0 || g_how != Press::Message) SetTimer(nullptr, 0, 200, &press_later);
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"DoModal");
  check(form->GetIDsOfNames(IID_NULL, &name, 1, 0, &id) == S_OK && id == mzor::kDispDoModal,
        std::string(scenario) + ": DoModal found by name");
  VARIANT result;
  VariantInit(&result);
  // This call blocks until the form closes. The timer set above fires inside it, through the
  // form's message loop.
  const HRESULT hr = call(form, id, DISPATCH_METHOD, nullptr, &result);
  check(hr == S_OK && result.vt == VT_BOOL && (result.boolVal != VARIANT_FALSE) == expect_answered,
        std::string(scenario) +
            (expect_answered ? ": DoModal returns true" : ": DoModal returns false"));
  check(answer(Field::ANSWER_BUTTON) == expect_button,
        std::string(scenario) + ": ANSWER_BUTTON " + std::to_string(answer(Field::ANSWER_BUTTON)));
  check(
      answer(Field::ANSWER_TIMEOUT) == expect_timeout,
      std::string(scenario) + ": ANSWER_TIMEOUT " + std::to_string(answer(Field::ANSWER_TIMEOUT)));
  // When false is expected, this tells only that press_later didn't run. The state of the host
  // window while the form was open is tested just in the scenarios that press.
  check(g_owner_was_disabled == expect_owner_disabled,
        std::string(scenario) + ": host window disabled while open");
  check(IsWindowEnabled(g_host) != FALSE, std::string(scenario) + ": host window enabled again");
  check(dialog_window() == nullptr, std::string(scenario) + ": dialog window gone");
  // A copy of the record as it was when DoModal returned. Pumping for 1.5 seconds gives a leftover
  // one-second timer time to fire, and any byte it changed would make the comparison fail.
  const auto after = g_record;
  pump(1500);
  check(after == g_record, std::string(scenario) + ": nothing happens after the form closed");
  // The registry holds the address of g_record, so the name is withdrawn before the next
  // prepare_record replaces the contents. The answers are still read below, as they come from
  // g_record itself.
  ZorrtWithdrawRecord(mzor::kRecordName);
  std::printf("%s: button=%d check=%d timeout=%d\n", scenario, answer(Field::ANSWER_BUTTON),
              answer(Field::ANSWER_CHECK), answer(Field::ANSWER_TIMEOUT));
}

void typelib_scenario() {
  ITypeLib* lib = nullptr;
  // REGKIND_NONE loads the library without registering it, so this scenario leaves the registry as
  // it found it.
  check(LoadTypeLibEx(L"M-ZOR.dll", REGKIND_NONE, &lib) == S_OK, "type library in M-ZOR.dll");
  if (lib == nullptr) return;
  BSTR name = nullptr;
  // The index -1 asks for the documentation of the library itself and not of one of its types.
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
  check(lib->GetTypeInfoCount() == 3, "M-ZOR's library declares exactly three types, got " +
                                          std::to_string(lib->GetTypeInfoCount()));

  struct Type {
    const wchar_t* name;
    const GUID* id;
    TYPEKIND kind;
    bool hidden;
  };
  // Each type is looked up by its identifier, and then its name, kind and hidden flag are
  // compared. A type that isn't found is counted and skipped, so the others are still checked.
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
      // Both interfaces must be marked default; the source flag tells them apart. The one marked
      // as a source has to be the event set and the other the method set.
      for (UINT i = 0; i < a->cImplTypes; ++i) {
        INT flags = 0;
        info->GetImplTypeFlags(i, &flags);
        HREFTYPE ref = 0;
        // A type refers to its interfaces by a handle that has meaning only within its own type
        // info, so the handle is fetched first and then resolved through the same info.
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
    // This compares addresses, not identifiers. It works because the table above stores the
    // address of this very constant.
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
        // The inherited range is half open: 0x6001FFFF is skipped and 0x60020000 would count as
        // the interface's own. The description has to be released before continue, which passes
        // over the release at the end of the loop.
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
          // GetNames gives the method's name first and its parameters after it, so one parameter
          // makes got 2 and puts its name in names[1]. Each string returned belongs to the caller
          // and is freed below.
          BSTR names[2] = {};
          UINT got = 0;
          info->GetNames(f->memid, names, 2, &got);
          check(got == 2 && std::wcscmp(names[1], L"ModalStyle") == 0,
                "the argument is named ModalStyle");
          for (UINT k = 0; k < got; ++k) SysFreeString(names[k]);
        }
        info->ReleaseFuncDesc(f);
      }
      // Enabled is declared as a variable of the interface, so it is counted in cVars and not
      // among the functions. The four methods are Activate, Deactivate, DoModal and DoModal2.
      check(own == 4 && a->cVars == 1, "four methods and one property of its own");
    }
    info->ReleaseTypeAttr(a);
    info->Release();
  }
  lib->Release();
}

using NoArgs = HRESULT(__stdcall*)();
using ByClass = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

// The thread has nothing to do: starting and ending it is enough for Windows to send thread attach
// and detach notices to the loaded DLLs.
DWORD WINAPI idle_thread(void*) {
  return 0;
}

void unload_scenario() {
  using zortana::runtime::ModuleLoads;
  // Later counts are compared with this starting value, so modules already counted before the
  // scenario don't matter.
  const std::int32_t loads = ModuleLoads::count();
  HMODULE m = LoadLibraryA("M-ZOR.dll");
  check(m != nullptr, "M-ZOR.dll loads");
  if (m == nullptr) return;
  check(ModuleLoads::count() == loads + 1, "process attach counts the module");
  HANDLE thread = CreateThread(nullptr, 0, &idle_thread, nullptr, 0, nullptr);
  // Waiting for the thread to end makes sure that its detach notice has been delivered before the
  // count is read again.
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
  // The lock and the form are both taken before the factory is released. The checks can then let
  // go one at a time: first the form and the lock keep the module, then the lock alone, then
  // nothing.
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
  // The factory that set the lock is gone, so a new one has to undo it. This also shows that the
  // lock belongs to the module and not to one factory object.
  by_class(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  factory->LockServer(FALSE);
  factory->Release();
  check(can_unload() == S_OK, "all gone: may unload");
  // can_unload and by_class point into the module and must not be called after this line. The form
  // and the factories have been released by now for the same reason.
  FreeLibrary(m);
  check(ModuleLoads::count() == loads && ModuleLoads::may_clean_up() != 0,
        "process detach uncounts the module");
}

// A 48 by 48 bitmap file of one colour (24 bits, bottom-up rows of 144 bytes).
void write_bitmap(const std::string& path) {
  // The 54 bytes are the 14 of the file header and the 40 of the info header. The pixels take 48
  // rows of 48 * 3 = 144 bytes, already a multiple of 4 so rows need no padding: 54 + 6912 = 6966
  // bytes in all.
  std::string bytes(54 + 48 * 144, '\0');
  // memcpy is used because several header fields, such as those at offsets 2 and 10, don't lie on
  // a 4-byte boundary. The value is written in the machine's byte order, which on the
  // little-endian targets of Windows is the order the format needs.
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
  // The last backslash is kept, so a file name can be appended directly. Without any backslash,
  // npos + 1 wraps to 0 and the result is empty.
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
    // CreateDirectoryA makes one level at a time, so the list names each parent before its
    // children. A folder that already exists makes the call fail, which does no harm here.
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
    // Both pictures go first, so each case starts with none, whatever the case before it or an
    // earlier run left behind.
    DeleteFileA(beside_module.c_str());
    DeleteFileA(beside_cwd.c_str());
    if (c.near_module) write_bitmap(beside_module);
    if (c.near_cwd) write_bitmap(beside_cwd);
    // From pictest\Bin the record's relative path would lead to pictest\Img\Zor, which is where
    // the second case puts its picture. That case therefore fails if the current directory is ever
    // searched.
    SetCurrentDirectoryA((top + "pictest\\Bin").c_str());
    // Reports pile up in the one runtime instance. Without this, the refusals of the first two
    // cases would still be found in the third, which expects none.
    zortana::runtime::ProcedureRuntime::instance().clear_reports();
    prepare_record(1, 1, 0);
    g_press = 1;
    IDispatch* form = form_by_class();
    // The result expected is the same in all three cases: a refused picture is reported, but the
    // dialog still opens and takes the press on BT1.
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

// Counts the dialog windows made on this thread (a CBT hook sees every creation).
int g_dialogs_made = 0;
// The hook sees a window even if it is destroyed again before DoModal returns, which a search by
// dialog_window() afterwards would miss. The return value is passed on from the next hook, since a
// nonzero one would stop the window from being created.
LRESULT CALLBACK count_creations(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND) {
    char cls[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(wp), cls, sizeof cls);
    if (std::strcmp(cls, "ZortanaFZorForm") == 0) ++g_dialogs_made;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

std::wstring text_of(BSTR b) {
  // By COM convention a null BSTR is an empty string. Taking the length from SysStringLen keeps
  // characters after an embedded null.
  return b != nullptr ? std::wstring(b, SysStringLen(b)) : std::wstring();
}

// DoModal through IDispatch, its status and the exception's description.
HRESULT do_modal_dispatch(IDispatch* form, std::wstring* description, VARIANT* result) {
  EXCEPINFO error{};
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VariantInit(result);
  const HRESULT hr = form->Invoke(mzor::kDispDoModal, IID_NULL, 0, DISPATCH_METHOD, &none, result,
                                  &error, nullptr);
  *description = text_of(error.bstrDescription);
  // The strings in EXCEPINFO belong to the caller once Invoke returns. SysFreeString accepts null,
  // so no test is needed for those that weren't set.
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrHelpFile);
  return hr;
}

// No record shared, or one of the wrong length: DoModal opens no window and fails at
// once with an exception naming WK_ZORTANA and its length; nothing keeps the name, so
// the host's own share that follows works and the dialog then runs on it.
void no_record_scenario() {
  IDispatch* form = form_by_class();
  if (form == nullptr) return;
  HHOOK hook = SetWindowsHookExA(WH_CBT, &count_creations, nullptr, GetCurrentThreadId());
  std::vector<std::byte> short_record(574, std::byte{' '});
  struct Case {
    const char* name;
    std::size_t shared_length;  // 0: nothing shared
    const wchar_t* length_said;
  };
  for (const Case& c : {Case{"nothing shared", 0, L"575 bytes"},
                        Case{"574 bytes shared", 574, L"574 bytes; it has exactly 575"}}) {
    // Each case starts without a binding, so the 574-byte record can't meet one left by anything
    // earlier.
    ZorrtWithdrawRecord(mzor::kRecordName);
    if (c.shared_length != 0) {
      // Only the runtime's own registry can hold another length: ZorrtShareRecord refuses it.
      zortana::runtime::RecordRegistry::instance().share(mzor::kRecordName, short_record);
    }
    std::wstring description;
    VARIANT result;
    const HRESULT hr = do_modal_dispatch(form, &description, &result);
    const std::string name = c.name;
    check(hr == DISP_E_EXCEPTION, name + ": DoModal fails with DISP_E_EXCEPTION");
    check(description.find(L"WK_ZORTANA") != std::wstring::npos &&
              description.find(c.length_said) != std::wstring::npos,
          name + ": the description names WK_ZORTANA and its length");
    IErrorInfo* error = nullptr;
    BSTR said = nullptr;
    // The error object belongs to the thread and later COM calls can replace it, so it is fetched
    // before the form is used again. If there is none, said stays null and compares as an empty
    // text, which fails the check below.
    if (GetErrorInfo(0, &error) == S_OK && error != nullptr) {
      error->GetDescription(&said);
      error->Release();
    }
    check(text_of(said) == description, name + ": the same description as IErrorInfo");
    SysFreeString(said);
    ISupportErrorInfo* supports = nullptr;
    form->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&supports));
    check(supports != nullptr && supports->InterfaceSupportsErrorInfo(IID_IDispatch) == S_OK,
          name + ": the form supports error information");
    if (supports != nullptr) supports->Release();
    // The counter isn't reset between the cases, so a window made in the first would fail the
    // second too.
    check(g_dialogs_made == 0 && dialog_window() == nullptr, name + ": no window was made");
    std::printf("%s: %ls\n", c.name, description.c_str());
  }
  ZorrtWithdrawRecord(mzor::kRecordName);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  // Nobody presses here. After the one-second countdown the default button, 2, is expected in
  // ANSWER_TIMEOUT.
  prepare_record(1, 2, 1);  // the countdown answers
  check(ZorrtShareRecord(mzor::kRecordName, g_record.data(), g_record.size()) == 0,
        "the host's own share works after the refusals");
  std::wstring description;
  VARIANT result;
  check(do_modal_dispatch(form, &description, &result) == S_OK && result.boolVal == VARIANT_TRUE &&
            answer(Field::ANSWER_TIMEOUT) == 2,
        "then the dialog runs on the host's record");
  ZorrtWithdrawRecord(mzor::kRecordName);
  form->Release();
}

// The name of the class a form or record object gives through IProvideClassInfo.
std::wstring class_name_of(IUnknown* object, GUID* id) {
  IProvideClassInfo* provide = nullptr;
  if (object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provide)) != S_OK) {
    return L"(no IProvideClassInfo)";
  }
  ITypeInfo* info = nullptr;
  std::wstring name;
  if (provide->GetClassInfo(&info) == S_OK && info != nullptr) {
    BSTR n = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &n, nullptr, nullptr, nullptr);
    name = text_of(n);
    SysFreeString(n);
    TYPEATTR* a = nullptr;
    info->GetTypeAttr(&a);
    if (a != nullptr) {
      // The added words make the caller's comparison by name fail when the object describes an
      // interface instead of a class.
      if (a->typekind != TKIND_COCLASS) name += L" (not a class)";
      *id = a->guid;
      info->ReleaseTypeAttr(a);
    }
    info->Release();
  }
  provide->Release();
  return name;
}

const GUID kRecordClsid = std::bit_cast<GUID>(mzor::kClsidRecord);

// The caller must release the object, and that matters beyond memory: WK_ZORTANA stays shared as
// long as one Record object lives.
IDispatch* make_record_object() {
  IDispatch* d = nullptr;
  const HRESULT hr = CoCreateInstance(kRecordClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&d));
  check(hr == S_OK && d != nullptr, "CoCreateInstance(Zortana.Record) through the registry");
  return d;
}

void class_info_scenario() {
  IDispatch* form = form_by_class();
  if (form != nullptr) {
    GUID id{};
    const std::wstring name = class_name_of(form, &id);
    check(name == L"F-ZOR" && id == kClsid, "the form's class is F-ZOR");
    std::printf("form class: %ls\n", name.c_str());
    form->Release();
  }
  IDispatch* record = make_record_object();
  if (record != nullptr) {
    GUID id{};
    const std::wstring name = class_name_of(record, &id);
    check(name == L"Record" && id == kRecordClsid, "the record object's class is Record");
    std::printf("record class: %ls\n", name.c_str());
    record->Release();
  }
}

// Looks the member up by name on every call, as a late-bound client does, and unlike call() can
// hand back the exception's description. The pointers result and description may both be null when
// the caller has no use for them.
HRESULT record_call(IDispatch* r, const wchar_t* member, WORD flags, VARIANT* arg, VARIANT* result,
                    std::wstring* description = nullptr) {
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(member);
  if (r->GetIDsOfNames(IID_NULL, &name, 1, 0, &id) != S_OK) return DISP_E_UNKNOWNNAME;
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS p{arg, nullptr, arg != nullptr ? 1u : 0u, 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    p.rgdispidNamedArgs = &put;
    p.cNamedArgs = 1;
  }
  EXCEPINFO error{};
  // Callers can pass a VARIANT they haven't initialised. It must not still own a string or an
  // array, because VariantInit frees nothing.
  if (result != nullptr) VariantInit(result);
  const HRESULT hr = r->Invoke(id, IID_NULL, 0, flags, &p, result, &error, nullptr);
  if (description != nullptr) *description = text_of(error.bstrDescription);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrSource);
  return hr;
}

HRESULT put_text(IDispatch* r, const wchar_t* member, const wchar_t* text,
                 std::wstring* description = nullptr) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  // The string stays the caller's own during a property write, so it is freed here after the call,
  // whether or not the write was accepted.
  const HRESULT hr = record_call(r, member, DISPATCH_PROPERTYPUT, &v, nullptr, description);
  VariantClear(&v);
  return hr;
}

HRESULT put_number(IDispatch* r, const wchar_t* member, double n,
                   std::wstring* description = nullptr) {
  VARIANT v;
  // A double can carry values the field can't hold, such as 70000 or 1.5, so the refusal is left
  // to the object and not decided by a conversion here.
  v.vt = VT_R8;
  v.dblVal = n;
  return record_call(r, member, DISPATCH_PROPERTYPUT, &v, nullptr, description);
}

// The bytes of the shared WK_ZORTANA, as the dialog binds them.
const std::byte* shared_record() {
  // The registry compares the length too, so null means that the name isn't shared or that its
  // record doesn't have 575 bytes.
  return zortana::runtime::RecordRegistry::instance().acquire(mzor::kRecordName, 575).address;
}

// Zortana.Record from C++ as a script client sees it: properties into the shared bytes,
// errors with descriptions, Bytes, Clear, and the name shared only while objects live.
void record_object_scenario() {
  IDispatch* r = make_record_object();
  if (r == nullptr) return;
  const std::byte* bytes = shared_record();
  check(bytes != nullptr, "a Record object shares WK_ZORTANA with 575 bytes");
  if (bytes == nullptr) return;
  // g_record is different storage from the object's, and a name can stand for only one storage at
  // a time, so the share is refused. The same call is expected to return 0 at the end, once the
  // objects are gone.
  check(ZorrtShareRecord(mzor::kRecordName, g_record.data(), g_record.size()) == -2,
        "the host cannot share WK_ZORTANA with other storage meanwhile");
  // The lambda keeps the pointer, not the bytes, so each call reads what the record holds at that
  // moment. The string it returns is a copy, which is how title_before can be compared later.
  auto field_bytes = [bytes](Field f) {
    const auto& l = zortana::record::layout(f);
    return std::string(reinterpret_cast<const char*>(bytes) + l.offset, l.length);
  };
  // Texts: Windows-1252, padded with spaces; read back without the padding.
  struct TextCase {
    const wchar_t* member;
    Field field;
    const wchar_t* text;
    const char* stored;  // the field's bytes, without the padding
  };
  // The euro sign shows that characters are converted and not just cut to a byte: U+20AC is stored
  // as \x80. The member line_1 in lower case shows that names are found whatever their case.
  for (const TextCase& t :
       {TextCase{L"TITLE", Field::TITLE, L"Guardar cambios", "Guardar cambios"},
        TextCase{L"line_1", Field::LINE_1, L"\u00bfGuardar? \u20ac \u00f1",
                 "\xbfGuardar? \x80 \xf1"},
        TextCase{L"CHECK_INITIAL", Field::CHECK_INITIAL, L"1", "1"},
        TextCase{L"CUSTOM_CAPTION_1", Field::CUSTOM_CAPTION_1, L"0123456789", "0123456789"}}) {
    const std::string name(t.member, t.member + std::wcslen(t.member));
    check(put_text(r, t.member, t.text) == S_OK, name + " written");
    std::string want = t.stored;
    // The expected bytes are filled up to the field's full length, so the comparison also catches
    // leftovers of a longer earlier text behind a shorter new one.
    want.resize(zortana::record::layout(t.field).length, ' ');
    check(field_bytes(t.field) == want, name + " stored as Windows-1252 padded with spaces");
    VARIANT back;
    check(record_call(r, t.member, DISPATCH_PROPERTYGET, nullptr, &back) == S_OK &&
              back.vt == VT_BSTR && text_of(back.bstrVal) == t.text,
          name + " reads back");
    VariantClear(&back);
  }
  // Integers as they are; a value that does not fit is refused with a description.
  check(put_number(r, L"BUTTON_SET", 3) == S_OK && put_number(r, L"POS_X", -5) == S_OK,
        "integers written");
  VARIANT n;
  check(record_call(r, L"POS_X", DISPATCH_PROPERTYGET, nullptr, &n) == S_OK && n.vt == VT_I2 &&
            n.iVal == -5,
        "POS_X reads -5 as a 16-bit integer");
  struct Refusal {
    const wchar_t* member;
    bool text;
    const wchar_t* text_value;
    double number;
    const wchar_t* said;
  };
  const std::string title_before = field_bytes(Field::TITLE);
  // The flag text decides which of the two values is written; the other is ignored. Each said is a
  // part of the description, not the whole. The first text has 52 characters against a limit of
  // 50, and 70000 lies above the 65535 that 16 bits can hold.
  for (const Refusal& c :
       {Refusal{L"TITLE", true, L"0123456789012345678901234567890123456789012345678901", 0,
                L"TITLE: the text has 52 characters; TITLE holds at most 50 characters"},
        Refusal{L"TITLE", true, L"tick \u2713", 0,
                L"TITLE: '\u2713' (U+2713) has no Windows-1252 form"},
        Refusal{L"TITLE", true, L"half \xd800 pair", 0, L"lone surrogate (U+D800)"},
        Refusal{L"POS_X", false, nullptr, 70000,
                L"POS_X takes a whole number from -32768 to 65535"},
        Refusal{L"POS_X", false, nullptr, 1.5, L"1.5 is not one"},
        Refusal{L"ANSWER_BUTTON", false, nullptr, 1, L"ANSWER_BUTTON is the dialog's answer"}}) {
    std::wstring said;
    const HRESULT hr = c.text ? put_text(r, c.member, c.text_value, &said)
                              : put_number(r, c.member, c.number, &said);
    // Cutting each character to a byte is good enough for the printed message, where U+2713 loses
    // its high byte. The comparison below uses the wide text.
    const std::string shown(said.begin(), said.end());
    check(hr == DISP_E_EXCEPTION && said.find(c.said) != std::wstring::npos,
          "refused with a description: '" + shown + "'");
  }
  check(field_bytes(Field::TITLE) == title_before, "a refused text leaves the field as it was");
  // ExchangeRecord takes a pointer to writable bytes, though this use only reads. The -5 written
  // earlier must have outlived the attempts with 70000 and 1.5.
  check(ExchangeRecord(const_cast<std::byte*>(bytes)).integer(Field::POS_X) == -5,
        "a refused number leaves the field as it was");
  // Bytes: the whole record as 575 variants, each a byte, read and written whole.
  VARIANT all;
  check(record_call(r, L"Bytes", DISPATCH_PROPERTYGET, nullptr, &all) == S_OK &&
            all.vt == (VT_ARRAY | VT_VARIANT),
        "Bytes is an array of variants");
  if (all.vt == (VT_ARRAY | VT_VARIANT)) {
    LONG low = 0, high = 0;
    SafeArrayGetLBound(all.parray, 1, &low);
    SafeArrayGetUBound(all.parray, 1, &high);
    void* data = nullptr;
    SafeArrayAccessData(all.parray, &data);
    auto* items = static_cast<VARIANT*>(data);
    // The bounds of a SAFEARRAY are both inclusive, hence the + 1. The loop runs only while same
    // is true, so an array of another length is never indexed.
    bool same = high - low + 1 == 575;
    for (LONG i = 0; same && i < 575; ++i) {
      same = items[i].vt == VT_UI1 && items[i].bVal == static_cast<BYTE>(bytes[i]);
    }
    check(same, "Bytes holds the 575 bytes of the record, each a VT_UI1");
    // This changes the local copy that the property read returned. The record itself changes when
    // the array is written back below.
    items[6].bVal = 'Z';  // TITLE's first character
    // Access has to end before the array is passed on and cleared, because a locked SAFEARRAY
    // can't be destroyed.
    SafeArrayUnaccessData(all.parray);
    check(record_call(r, L"Bytes", DISPATCH_PROPERTYPUT, &all, nullptr) == S_OK &&
              field_bytes(Field::TITLE)[0] == 'Z',
          "Bytes written whole");
  }
  VariantClear(&all);
  VARIANT few;
  few.vt = VT_ARRAY | VT_UI1;
  // One byte short of the record. The elements are plain bytes this time and not variants, and
  // their values don't matter, as the length is what gets refused.
  few.parray = SafeArrayCreateVector(VT_UI1, 0, 574);
  std::wstring said;
  check(record_call(r, L"Bytes", DISPATCH_PROPERTYPUT, &few, nullptr, &said) == DISP_E_EXCEPTION &&
            said.find(L"the array has 574") != std::wstring::npos,
        "574 bytes are refused");
  VariantClear(&few);
  // Clear makes the record blank; a second object is a view of the same record.
  IDispatch* second = make_record_object();
  // All 575 bytes are compared, so the 'Z' put into TITLE and the integers written earlier must be
  // gone too.
  check(record_call(r, L"Clear", DISPATCH_METHOD, nullptr, nullptr) == S_OK &&
            std::memcmp(bytes, zortana::record::blank_record().data(), 575) == 0,
        "Clear makes the record blank");
  if (second != nullptr) {
    check(put_text(second, L"TITLE", L"shared") == S_OK &&
              field_bytes(Field::TITLE).rfind("shared", 0) == 0,
          "a second object writes the same record");
  }
  // The order of the releases is the test: with the first object gone the second still keeps the
  // name shared, and only its release withdraws it. The pointer bytes isn't used from here on.
  r->Release();
  check(shared_record() != nullptr, "the record stays shared while an object lives");
  if (second != nullptr) second->Release();
  check(shared_record() == nullptr, "the last object's release withdraws WK_ZORTANA");
  check(ZorrtShareRecord(mzor::kRecordName, g_record.data(), g_record.size()) == 0,
        "then the host's own share works");
  ZorrtWithdrawRecord(mzor::kRecordName);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: comhost SCENARIO\n");
    return 2;
  }
  const std::string scenario = argv[1];
  // COM has to be ready before a scenario creates an object. This call makes the main thread a
  // single-threaded apartment, and the host window, the forms and the timers all live on that
  // thread.
  CoInitialize(nullptr);
  make_host_window();
  if (scenario == "typelib") {
    typelib_scenario();
  } else if (scenario == "picture") {
    picture_scenario();
  } else if (scenario == "unload") {
    unload_scenario();
  } else if (scenario == "no-record") {
    no_record_scenario();
  } else if (scenario == "class-info") {
    class_info_scenario();
  } else if (scenario == "record-object") {
    record_object_scenario();
  } else if (scenario == "by-class-click") {
    // The 30-second countdown is far longer than the press needs, so an expected ANSWER_TIMEOUT of
    // 0 shows that the button ended the dialog and not the clock.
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
    // The default button is 1 while Alt+N belongs to 2, so an answer of 2 can't come from the
    // default button being pressed by mistake.
    prepare_record(3, 1, 0);
    g_press = 2;
    g_how = Press::Keyboard;
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), 2, 0, true);
    if (form != nullptr) form->Release();
  } else if (scenario == "escape") {
    // Escape is the one run where DoModal is expected to return false. Both answers must keep the
    // -1 that prepare_record wrote.
    prepare_record(3, 1, 0);  // closed by the user: no answer
    g_how = Press::Escape;
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), -1, -1, true, false);
    if (form != nullptr) form->Release();
  } else if (scenario == "countdown") {
    // Button set 3 with default button 3 and two seconds: when the time runs out, ANSWER_TIMEOUT
    // takes the default button's number, 3, and ANSWER_BUTTON stays at -1.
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
    // If the click from outside doesn't come, the 20-second countdown ends the dialog, and the
    // check for button 3 then fails instead of the run hanging.
    prepare_record(3, 1, 20);  // pressed from outside: the suite clicks BT3 with xdotool
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), 3, 0, false);
    if (form != nullptr) form->Release();
  } else if (scenario == "show" && argc > 2) {
    // The countdown is what closes this form, so SECONDS is how long it stays up for someone to
    // look at. Without that argument the scenario name falls through to the unknown branch below.
    prepare_record(3, 2, std::atoi(argv[2]));
    IDispatch* form = form_by_class();
    modal_run(form, scenario.c_str(), -1, 2, false);
    if (form != nullptr) form->Release();
  } else {
    std::printf("unknown scenario %s\n", scenario.c_str());
    return 2;
  }
  // The scenarios have released their forms by now, so the host window and then COM can be taken
  // down.
  DestroyWindow(g_host);
  CoUninitialize();
  std::printf("%s: %d failure(s)\n", scenario.c_str(), g_failures);
  return g_failures;
}
