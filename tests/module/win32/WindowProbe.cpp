// The native window under Wine, driven through the engine as a host's dialog is: what it
// shows at another ANSI code page and at another DPI, how the shared key rules reach it,
// and when its countdown ticks come. Each scenario prints one line per failed check; the
// exit status is the number of failures.
//
//   winprobe codepage | picture-path | dpi [HOLD_MS] | placement | keys-shared | keys-check
//            | ticks | ticks-catch-up | text-fit FOLDER | paints | accessible

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog/FormRuntime.h"
#include "dialog/PicturePath.h"
#include "dialog/win32/Win32WindowSystem.h"
#include "events/Entry.h"
#include "record/BlankRecord.h"
#include "record/Cp1252.h"
#include "record/ExchangeRecord.h"
#include "runtime/RecordRegistry.h"
#include "tests/support/FullLengthLines.h"

namespace {

using zortana::dialog::Control;
using zortana::record::ExchangeRecord;
using zortana::record::Field;
using Clock = std::chrono::steady_clock;

int g_failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("FAIL %s\n", what.c_str());
  }
}

// A message with printf's format (string concatenation at -O3 trips GCC 12's -Wrestrict).
template <typename... Args>
std::string say(const char* format, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

zortana::record::RecordBuffer g_record = zortana::record::blank_record();

// Record texts are Windows-1252 bytes: "\xBF" is the inverted question mark, "\x80" the
// euro sign, "\xF1" n with tilde.
struct Text {
  Field field;
  const char* cp1252;
};
struct Integer {
  Field field;
  std::int16_t value;
};

void prepare_record(std::initializer_list<Integer> integers, std::initializer_list<Text> texts) {
  g_record = zortana::record::blank_record();
  ExchangeRecord r(g_record.data());
  r.set_integer(Field::POS_MODE, 2);
  for (const Integer& i : integers) r.set_integer(i.field, i.value);
  for (const Text& t : texts) {
    std::memcpy(g_record.data() + zortana::record::layout(t.field).offset, t.cp1252,
                std::strlen(t.cp1252));
  }
  r.set_integer(Field::ANSWER_BUTTON, -1);
  r.set_integer(Field::ANSWER_CHECK, -1);
  r.set_unsigned_integer(Field::ANSWER_TIMEOUT, 0xFFFF);
}

void put_text(Field f, const std::string& cp1252) {
  std::memcpy(g_record.data() + zortana::record::layout(f).offset, cp1252.data(), cp1252.size());
}

int answer(Field f) {
  return ExchangeRecord(g_record.data()).integer(f);
}

std::string folder_of_exe() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string p(path, n);
  return p.substr(0, p.find_last_of('\\') + 1);
}

HWND dialog_window() {
  return FindWindowW(L"ZortanaFZorForm", nullptr);
}

HWND control(Control c) {
  return GetDlgItem(dialog_window(), int(c));
}

// What the form draws for a control, through its test message (the band, the picture and
// the labels have no window to ask).
zortana::dialog::ShownControl shown(Control c) {
  static const UINT message = RegisterWindowMessageW(zortana::dialog::kShownControlMessage);
  zortana::dialog::ShownControl out{};
  if (SendMessageW(dialog_window(), message, WPARAM(c), reinterpret_cast<LPARAM>(&out)) == 0) {
    check(false, say("the form describes no control %d", int(c)));
  }
  return out;
}

// The text a window holds, read with WM_GETTEXT of the W functions.
std::wstring wide_text_of(HWND h) {
  wchar_t text[256] = {};
  SendMessageW(h, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return text;
}

std::string printable(const std::wstring& w) {
  std::string out;
  for (const wchar_t c : w) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(char(c));
    } else {
      char hex[12];
      std::snprintf(hex, sizeof hex, "\\u%04X", unsigned(c));
      out += hex;
    }
  }
  return out;
}

void check_text(HWND h, const std::wstring& want, const std::string& what) {
  const std::wstring got = wide_text_of(h);
  check(got == want, say("%s reads '%s', wanted '%s'", what.c_str(), printable(got).c_str(),
                         printable(want).c_str()));
}

void check_shown(Control c, const std::wstring& want, const std::string& what) {
  const std::wstring got = shown(c).text;
  check(got == want, say("%s is drawn as '%s', wanted '%s'", what.c_str(), printable(got).c_str(),
                         printable(want).c_str()));
}

// Steps run one after another inside the dialog's modal loop, from a thread timer of the
// host; each step runs once the dialog is up and the previous step's input had its time.
// A step that returns false runs again at the next timer (a wait that keeps the loop going).
std::vector<std::function<bool()>> g_steps;
std::size_t g_next_step = 0;
Clock::time_point g_opened_at{};

void CALLBACK run_step(HWND, UINT, UINT_PTR, DWORD) {
  HWND form = dialog_window();
  if (form == nullptr || !IsWindowVisible(form)) return;
  if (g_opened_at == Clock::time_point{}) g_opened_at = Clock::now();
  if (g_next_step < g_steps.size()) {
    if (g_steps[g_next_step]()) ++g_next_step;
  } else if (Clock::now() - g_opened_at > std::chrono::seconds(20)) {
    check(false, "the dialog was still open 20 s after the last step: closed from outside");
    PostMessageW(form, WM_CLOSE, 0, 0);
  }
}

// Opens the dialog from the record through the engine, as the command-line host and the
// module host do, and returns how the modal run ended.
zortana::dialog::ModalEnd run_dialog(zortana::dialog::FormObserver* observer = nullptr) {
  auto& registry = zortana::runtime::RecordRegistry::instance();
  registry.share(zortana::record::kRecordName, g_record);
  zortana::dialog::WindowOptions options;
  options.sound = false;
  options.image_base = folder_of_exe();  // "..\Img\Zor\" beside the programs' folder
  const auto window = zortana::dialog::make_win32_window_system(options);
  zortana::dialog::FormRuntime form(&zortana::events::entry, window.get());
  form.set_observer(observer);
  g_next_step = 0;
  g_opened_at = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 250, &run_step);
  const auto end = form.do_modal();
  KillTimer(nullptr, timer);
  registry.withdraw(zortana::record::kRecordName);
  check(dialog_window() == nullptr, "the dialog window is gone after the run");
  return end;
}

void send_keys(std::vector<INPUT> in) {
  SetForegroundWindow(dialog_window());
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}

INPUT key(WORD vk, bool up) {
  INPUT i{};
  i.type = INPUT_KEYBOARD;
  i.ki.wVk = vk;
  i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return i;
}

INPUT unicode(wchar_t c, bool up) {
  INPUT i{};
  i.type = INPUT_KEYBOARD;
  i.ki.wScan = WORD(c);
  i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return i;
}

void press_key(WORD vk) {
  send_keys({key(vk, false), key(vk, true)});
}

void press_alt(WORD vk) {
  send_keys({key(VK_MENU, false), key(vk, false), key(vk, true), key(VK_MENU, true)});
}

// Record texts at another ANSI code page: the title, a label, a button and a tip read
// back exactly as UTF-16, a control character shows its stand-in, and a typed letter
// outside that code page still finds its button.
void codepage_scenario() {
  check(GetACP() != 1252,
        say("the ANSI code page is %u: run this scenario in a locale of another code page",
            GetACP()));
  prepare_record({{Field::BUTTON_SET, 3}, {Field::DEFAULT_BUTTON, 1}},
                 {{Field::TITLE, "\xBFGuardar los cambios?"},
                  {Field::LINE_1, "Precio: 5 \x80"},
                  {Field::LINE_2,
                   "A\xF1o: \xF1"
                   "and\xFA"},
                  {Field::LINE_3,
                   "uno\x01"
                   "dos"},
                  {Field::CUSTOM_CAPTION_1, "&A\xF1o \x80"},
                  {Field::CUSTOM_CAPTION_2, "&S\xED"},
                  {Field::CUSTOM_CAPTION_3, "&\xD1u"},
                  {Field::TIP_BT1, "\xBFS\xED? 5 \x80"}});
  g_steps = {
      [] {
        check_text(dialog_window(), L"\u00BFGuardar los cambios?", "the title");
        check_shown(Control::TEXTO1, L"Precio: 5 \u20AC", "TEXTO1");
        check_shown(Control::TEXTO2, L"A\u00F1o: \u00F1and\u00FA", "TEXTO2");
        check_shown(Control::TEXTO3, L"uno\u2401dos", "TEXTO3 (a control character)");
        check_text(control(Control::BT1), L"&A\u00F1o \u20AC", "BT1");
        check_text(control(Control::BT2), L"&S\u00ED", "BT2");
        HWND tooltip = nullptr;
        while ((tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
          if (GetWindow(tooltip, GW_OWNER) == dialog_window()) break;
        }
        check(tooltip != nullptr, "the dialog has a tooltip");
        if (tooltip != nullptr) {
          wchar_t tip[64] = {};
          TOOLINFOW ti{};
          ti.cbSize = sizeof ti;
          ti.uFlags = TTF_IDISHWND;
          ti.hwnd = dialog_window();
          ti.uId = reinterpret_cast<UINT_PTR>(control(Control::BT1));
          ti.lpszText = tip;
          SendMessageW(tooltip, TTM_GETTEXTW, std::size(tip), reinterpret_cast<LPARAM>(&ti));
          check(std::wstring(tip) == L"\u00BFS\u00ED? 5 \u20AC",
                say("BT1's tip reads '%s'", printable(tip).c_str()));
        }
        // n with tilde is no character of code page 1251: only UTF-16 input finds "&\xD1u".
        send_keys({unicode(L'\u00F1', false), unicode(L'\u00F1', true)});
        return true;
      },
  };
  run_dialog();
  check(answer(Field::ANSWER_BUTTON) == 3,
        say("typing n with tilde presses BT3 (&\\u00D1u): ANSWER_BUTTON %d",
            answer(Field::ANSWER_BUTTON)));
}

// A picture path beyond ASCII names the same file at any ANSI code page.
void picture_path_scenario() {
  check(GetACP() != 1252,
        say("the ANSI code page is %u: run this scenario in a locale of another code page",
            GetACP()));
  const auto file = zortana::dialog::resolve_picture_path("..\\Img\\A\xF1o \x80.bmp",
                                                          std::filesystem::path(L"C:\\base\\bin"));
  const std::wstring got = file ? file->wstring() : L"(none)";
  check(got == L"C:\\base\\Img\\A\u00F1o \u20AC.bmp",
        say("the picture path resolves to '%s'", printable(got).c_str()));
}

using DpiForWindow = UINT(WINAPI*)(HWND);

RECT client_rect_of(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog_window(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// At 192 DPI the form and its controls are twice their design size, and so are the fonts.
void dpi_scenario(int hold_ms) {
  prepare_record({{Field::BUTTON_SET, 3},
                  {Field::DEFAULT_BUTTON, 2},
                  {Field::ICON_INDEX, 5},
                  {Field::COUNTDOWN_SECONDS, 30}},
                 {{Field::TITLE, "Guardar cambios"},
                  {Field::LINE_1, "\xBFGuardar los cambios?"},
                  {Field::LINE_2, "El documento tiene cambios sin guardar."},
                  {Field::CHECK_CAPTION, "No preguntar m\xE1s"}});
  g_steps = {
      [] {
        HWND form = dialog_window();
        const auto for_window = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
        const UINT dpi = for_window != nullptr ? for_window(form) : 0;
        check(dpi == 192, say("the form's DPI is %u, wanted 192", dpi));
        RECT client{};
        GetClientRect(form, &client);
        check(client.right == 726 && client.bottom == 304,
              say("the client area is %ldx%ld, wanted 726x304", client.right, client.bottom));
        struct Place {
          Control c;
          RECT want;
        };
        for (const Place& p : {Place{Control::BT1, {204, 180, 342, 236}},
                               Place{Control::TEXTO5, {654, 252, 714, 290}},
                               Place{Control::IMAGEN1, {30, 108, 126, 204}}}) {
          RECT r = client_rect_of(control(p.c));
          if (control(p.c) == nullptr) {  // drawn by the form
            const auto drawn = shown(p.c);
            r = {drawn.box[0], drawn.box[1], drawn.box[2], drawn.box[3]};
          }
          check(EqualRect(&r, &p.want) != FALSE, say("control %d at %ld,%ld to %ld,%ld", int(p.c),
                                                     r.left, r.top, r.right, r.bottom));
        }
        struct Height {
          Control c;
          LONG want;  // points * 192 / 72, as a negative em height
        };
        for (const Height& h : {Height{Control::TEXTO2, -24}, Height{Control::CHECK1, -22}}) {
          LOGFONTW font{};
          auto* f = reinterpret_cast<HFONT>(SendMessageW(control(h.c), WM_GETFONT, 0, 0));
          GetObjectW(f, sizeof font, &font);
          const long height = control(h.c) != nullptr ? font.lfHeight : shown(h.c).font_height;
          check(height == h.want, say("control %d's font height %ld", int(h.c), height));
        }
        RECT window{};
        GetWindowRect(form, &window);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        check(window.left >= work.left && window.top >= work.top && window.right <= work.right &&
                  window.bottom <= work.bottom,
              "the scaled window lies on the screen");
        return true;
      },
      [hold_ms] { return Clock::now() - g_opened_at >= std::chrono::milliseconds(hold_ms); },
      [] {
        SendMessageW(control(Control::BT2), BM_CLICK, 0, 0);
        return true;
      }};
  run_dialog();
  check(answer(Field::ANSWER_BUTTON) == 2,
        say("BT2 answered: ANSWER_BUTTON %d", answer(Field::ANSWER_BUTTON)));
}

// Where each start position puts the window, by the shared placement rule: on the work
// area's screen, centred for 2 and 3 (a pop-up window has no default place of Windows'
// own), at the position asked for 0 and 4 but kept on the screen.
void placement_scenario() {
  struct Case {
    const char* name;
    std::int16_t mode, x, y;
    enum Where { Design, Centred, BottomRight } where;
  };
  for (const Case& c :
       {Case{"mode 0", 0, 0, 0, Case::Design}, Case{"mode 2", 2, 0, 0, Case::Centred},
        Case{"mode 3", 3, 0, 0, Case::Centred},
        Case{"mode 4 far off the screen", 4, 5000, 5000, Case::BottomRight}}) {
    prepare_record({{Field::BUTTON_SET, 0},
                    {Field::POS_MODE, c.mode},
                    {Field::POS_X, c.x},
                    {Field::POS_Y, c.y}},
                   {{Field::TITLE, "Lugar"}});
    g_steps = {[&c] {
      RECT w{}, work{};
      GetWindowRect(dialog_window(), &w);
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      const LONG width = w.right - w.left, height = w.bottom - w.top;
      POINT want{540, 268};
      if (c.where == Case::Centred) {
        want = {work.left + (work.right - work.left - width) / 2,
                work.top + (work.bottom - work.top - height) / 2};
      } else if (c.where == Case::BottomRight) {
        want = {work.right - width, work.bottom - height};
      }
      check(w.left == want.x && w.top == want.y, say("%s: the window is at %ld,%ld, wanted %ld,%ld",
                                                     c.name, w.left, w.top, want.x, want.y));
      SendMessageW(control(Control::BT1), BM_CLICK, 0, 0);
      return true;
    }};
    run_dialog();
    check(answer(Field::ANSWER_BUTTON) == 1,
          say("%s: ANSWER_BUTTON %d", c.name, answer(Field::ANSWER_BUTTON)));
  }
}

bool focused(Control c) {
  return GetFocus() == control(c);
}

// Two buttons share an access key: the key walks the focus between them and presses
// neither; Enter then presses the focused one.
void keys_shared_scenario() {
  prepare_record({{Field::BUTTON_SET, 3}, {Field::DEFAULT_BUTTON, 3}},
                 {{Field::TITLE, "Teclas"},
                  {Field::CUSTOM_CAPTION_1, "&S\xED"},
                  {Field::CUSTOM_CAPTION_2, "&S\xF3lo"},
                  {Field::CUSTOM_CAPTION_3, "&No"}});
  g_steps = {
      [] {
        check(focused(Control::BT3), "the default button BT3 has the focus");
        press_alt('S');
        return true;
      },
      [] {
        check(focused(Control::BT1), "Alt+S moves the focus to BT1, the first with the key");
        press_alt('S');
        return true;
      },
      [] {
        check(focused(Control::BT2), "Alt+S again moves it on to BT2");
        press_key(VK_RETURN);
        return true;
      },
  };
  run_dialog();
  check(answer(Field::ANSWER_BUTTON) == 2,
        say("Enter presses the focused BT2: ANSWER_BUTTON %d", answer(Field::ANSWER_BUTTON)));
}

// A plain letter ticks the check box whose key it is; Enter with the focus on the check
// box presses the default button.
void keys_check_scenario() {
  prepare_record({{Field::BUTTON_SET, 1}, {Field::DEFAULT_BUTTON, 1}},
                 {{Field::TITLE, "Teclas"}, {Field::CHECK_CAPTION, "&Recordar"}});
  g_steps = {
      [] {
        check(focused(Control::BT1), "the default button BT1 has the focus");
        press_key('R');
        return true;
      },
      [] {
        check(focused(Control::CHECK1), "R moves the focus to the check box");
        check(SendMessageW(control(Control::CHECK1), BM_GETCHECK, 0, 0) == BST_CHECKED,
              "R ticks the check box");
        press_key(VK_RETURN);
        return true;
      },
  };
  run_dialog();
  check(answer(Field::ANSWER_BUTTON) == 1 && answer(Field::ANSWER_CHECK) == 1,
        say("Enter on the check box presses BT1 with the box ticked: ANSWER_BUTTON %d, "
            "ANSWER_CHECK %d",
            answer(Field::ANSWER_BUTTON), answer(Field::ANSWER_CHECK)));
}

// When each tick of the countdown is delivered, measured from the moment the timer started.
class TickClock final : public zortana::dialog::FormObserver {
 public:
  std::function<void(std::size_t)> on_tick;  // called with the tick's number, from 1

  void on_operation(const zortana::dialog::OperationRecord& op) override {
    if (op.op == zortana::dialog::Operation::TimerEnabled && !op.refused &&
        std::get<std::int32_t>(op.arg) != 0 && start == Clock::time_point{}) {
      start = Clock::now();
    }
  }
  void on_delivery(std::int32_t control_id, std::int32_t event_id) override {
    if (control_id != zortana::dialog::control_id(Control::TIMER) ||
        event_id != zortana::dialog::kEventTick) {
      return;
    }
    ticks.push_back(Clock::now());
    if (on_tick) on_tick(ticks.size());
  }
  // Milliseconds from tick k's due time (start + k seconds) to its delivery.
  double lateness_ms(std::size_t k) const {
    const auto due = start + std::chrono::seconds(k);
    return std::chrono::duration<double, std::milli>(ticks[k - 1] - due).count();
  }
  double at_ms(std::size_t k) const {
    return std::chrono::duration<double, std::milli>(ticks[k - 1] - start).count();
  }

  Clock::time_point start{};
  std::vector<Clock::time_point> ticks;
};

void check_never_early(const TickClock& clock) {
  for (std::size_t k = 1; k <= clock.ticks.size(); ++k) {
    check(clock.lateness_ms(k) >= 0,
          say("tick %zu came %.1f ms before it was due", k, -clock.lateness_ms(k)));
  }
}

// A ten-second countdown: ten ticks, none early, then the timeout answer. Prints how
// late each tick came (a figure, not a check: the machine's load decides it).
void ticks_scenario() {
  prepare_record(
      {{Field::BUTTON_SET, 0}, {Field::DEFAULT_BUTTON, 1}, {Field::COUNTDOWN_SECONDS, 10}},
      {{Field::TITLE, "Cuenta atr\xE1s"}});
  TickClock clock;
  g_steps = {};
  run_dialog(&clock);
  check(clock.ticks.size() == 10, say("%zu ticks, wanted 10", clock.ticks.size()));
  check(answer(Field::ANSWER_TIMEOUT) == 1,
        say("ANSWER_TIMEOUT %d", answer(Field::ANSWER_TIMEOUT)));
  check_never_early(clock);
  double worst = 0, sum = 0;
  for (std::size_t k = 1; k <= clock.ticks.size(); ++k) {
    worst = std::max(worst, clock.lateness_ms(k));
    sum += clock.lateness_ms(k);
    std::printf("tick %zu at %.1f ms (%.1f ms late)\n", k, clock.at_ms(k), clock.lateness_ms(k));
  }
  if (!clock.ticks.empty()) {
    std::printf("ticks: %zu, worst lateness %.1f ms, mean %.1f ms\n", clock.ticks.size(), worst,
                sum / double(clock.ticks.size()));
  }
}

// A host that keeps the thread busy in tick 1 until 3.3 s after the start: ticks 2 and 3
// are overdue then and come at once, before tick 4 is due, so the countdown keeps its
// schedule instead of running a second slow.
void ticks_catch_up_scenario() {
  prepare_record(
      {{Field::BUTTON_SET, 0}, {Field::DEFAULT_BUTTON, 1}, {Field::COUNTDOWN_SECONDS, 6}},
      {{Field::TITLE, "Cuenta atr\xE1s"}});
  TickClock clock;
  clock.on_tick = [&clock](std::size_t k) {
    if (k != 1) return;
    const auto busy_until = clock.start + std::chrono::milliseconds(3300);
    while (Clock::now() < busy_until) Sleep(10);
  };
  g_steps = {};
  run_dialog(&clock);
  check(clock.ticks.size() == 6, say("%zu ticks, wanted 6", clock.ticks.size()));
  check_never_early(clock);
  for (std::size_t k = 2; k <= 3 && k <= clock.ticks.size(); ++k) {
    check(
        clock.at_ms(k) < 4000,
        say("overdue tick %zu came at %.1f ms, after tick 4 was due (4000 ms)", k, clock.at_ms(k)));
  }
  for (std::size_t k = 1; k <= clock.ticks.size(); ++k) {
    std::printf("tick %zu at %.1f ms\n", k, clock.at_ms(k));
  }
}

// A UTF-8 text as the Windows-1252 bytes of a record field.
std::string cp1252_of(const char* utf8) {
  std::string out;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    char32_t c = *p++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more > 0) c &= 0x3F >> more;
    for (; more > 0 && *p != 0; --more) c = (c << 6) | (*p++ & 0x3F);
    out.push_back(char(zortana::record::unicode_to_cp1252(c).value_or('?')));
  }
  return out;
}

// ASCII for the report files: \uXXXX for every other character and for the backslash.
std::string escaped(const std::wstring& w) {
  std::string out;
  for (const wchar_t c : w) {
    if (c >= 0x20 && c < 0x7F && c != L'\\') {
      out.push_back(char(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", unsigned(c));
      out += hex;
    }
  }
  return out;
}

HWND tooltip_of(HWND form) {
  HWND tooltip = nullptr;
  while ((tooltip = FindWindowExW(nullptr, tooltip, TOOLTIPS_CLASSW, nullptr)) != nullptr) {
    if (GetWindow(tooltip, GW_OWNER) == form) return tooltip;
  }
  return nullptr;
}

// The tip the dialog's tooltip control holds for a control (a window, or a rectangle of
// the form for a label); empty when there is no tooltip or no such tool.
std::wstring tip_of(Control c) {
  HWND form = dialog_window();
  HWND tooltip = tooltip_of(form);
  if (tooltip == nullptr) return L"";
  wchar_t tip[512] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = form;
  if (HWND h = control(c); h != nullptr) {
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(h);
  } else {
    ti.uId = UINT_PTR(c);
  }
  ti.lpszText = tip;
  SendMessageW(tooltip, TTM_GETTEXTW, std::size(tip), reinterpret_cast<LPARAM>(&ti));
  return tip;
}

// The width the whole text takes in the font the control is drawn with, on one line (a
// caption's access key marks take no room).
int whole_width(HWND form, Control c, const std::wstring& text) {
  const auto drawn = shown(c);
  HFONT font = CreateFontW(drawn.font_height, drawn.font_width, 0, 0, drawn.font_weight, FALSE,
                           FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, drawn.font_face);
  HDC dc = GetDC(form);
  HGDIOBJ before = SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  const bool label = control(c) == nullptr;
  DrawTextW(dc, text.c_str(), int(text.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | (label ? DT_NOPREFIX : 0));
  SelectObject(dc, before);
  ReleaseDC(form, dc);
  DeleteObject(font);
  return int(r.right - r.left);
}

bool file_exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// One dialog of the text-fit pictures: four message lines, three captions, a check box.
struct FitShot {
  const char* lines[4];
  const char* captions[3];  // custom captions; none for the standard Si, No, Cancelar
  const char* check;
  const char* tip;  // TIP_BT1
};

// Every line of the text-fit table drawn in the native window, with lines and captions
// that cannot fit: for each dialog the probe writes FOLDER\shot-N.txt (the DPI, the
// client area's place on the screen, each control's box, the whole text it was given and
// the tip its tooltip holds), waits for FOLDER\shot-N.done (the suite's picture taken),
// then closes the dialog. tests/module/win32/text_fit_pixels.py reads the pictures.
void text_fit_scenario(const std::string& folder) {
  const auto& table = zortana::testing::kFullLengthLines;
  const std::size_t rows = std::size(table);
  std::vector<FitShot> shots;
  // The band and a message line with the same descenders; a line the issue saw cut in
  // the middle of its meaning; lines and captions too wide for any size.
  shots.push_back({{table[0], table[0], "Mantenimiento programado: WMS y ERP no disponibles",
                    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
                   {"Guardar to", "&Reintenta", "MMMMMMMMMM"},
                   "Recordar mi decisi\u00F3n",
                   "Guarda el documento"});
  for (std::size_t first = 0; first < rows; first += 4) {
    shots.push_back({{table[first % rows], table[(first + 1) % rows], table[(first + 2) % rows],
                      table[(first + 3) % rows]},
                     {nullptr, nullptr, nullptr},
                     "&No volver a mostrar",
                     nullptr});
  }
  const Control labels[] = {Control::TEXTO1, Control::TEXTO2, Control::TEXTO3, Control::TEXTO4};
  const Field line_fields[] = {Field::LINE_1, Field::LINE_2, Field::LINE_3, Field::LINE_4};
  const Field caption_fields[] = {Field::CUSTOM_CAPTION_1, Field::CUSTOM_CAPTION_2,
                                  Field::CUSTOM_CAPTION_3};
  for (std::size_t n = 0; n < shots.size(); ++n) {
    const FitShot& shot = shots[n];
    std::vector<std::string> texts;
    for (const char* line : shot.lines) texts.push_back(cp1252_of(line));
    for (const char* caption : shot.captions) texts.push_back(caption ? cp1252_of(caption) : "");
    texts.push_back(cp1252_of(shot.check));
    texts.push_back(shot.tip != nullptr ? cp1252_of(shot.tip) : "");
    prepare_record({{Field::BUTTON_SET, 3}, {Field::DEFAULT_BUTTON, 2}, {Field::ICON_INDEX, 5}},
                   {{Field::TITLE, "Texto"}});
    for (std::size_t i = 0; i < 4; ++i) put_text(line_fields[i], texts[i]);
    for (std::size_t i = 0; i < 3; ++i) put_text(caption_fields[i], texts[4 + i]);
    put_text(Field::CHECK_CAPTION, texts[7]);
    put_text(Field::TIP_BT1, texts[8]);
    const std::string report = folder + "\\shot-" + std::to_string(n) + ".txt";
    const std::string done = folder + "\\shot-" + std::to_string(n) + ".done";
    Clock::time_point asked{};
    g_steps = {
        [&] {
          // No tip over the controls in the picture: the pointer away from the dialog.
          SetCursorPos(0, 0);
          // Painted and idle: the first paint is long done after half a second.
          return Clock::now() - g_opened_at >= std::chrono::milliseconds(500);
        },
        [&] {
          HWND form = dialog_window();
          const auto for_window = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
              GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
          POINT origin{0, 0};
          ClientToScreen(form, &origin);
          FILE* out = std::fopen(report.c_str(), "w");
          if (out == nullptr) {
            check(false, "cannot write " + report);
            return true;
          }
          RECT client{};
          GetClientRect(form, &client);
          std::fprintf(out, "dpi %u\nclient %ld %ld %ld %ld\n", for_window ? for_window(form) : 96,
                       origin.x, origin.y, client.right, client.bottom);
          const auto box_of = [&](Control c) {
            if (HWND h = control(c); h != nullptr) return client_rect_of(h);
            const auto drawn = shown(c);
            return RECT{drawn.box[0], drawn.box[1], drawn.box[2], drawn.box[3]};
          };
          const auto line = [&](const char* name, Control c, const std::string& text) {
            const RECT r = box_of(c);
            std::fprintf(out, "box %s %ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
            std::wstring wide;
            for (const char byte : text) {
              wide.push_back(
                  wchar_t(zortana::record::cp1252_to_unicode(static_cast<unsigned char>(byte))));
            }
            std::fprintf(out, "text %s %s\n", name, escaped(wide).c_str());
            std::fprintf(out, "width %s %d\n", name, whole_width(form, c, wide));
            std::fprintf(out, "tip %s %s\n", name, escaped(tip_of(c)).c_str());
          };
          const RECT band = box_of(Control::CmShape1);
          std::fprintf(out, "band %ld %ld %ld %ld\n", band.left, band.top, band.right, band.bottom);
          const char* names[] = {"TEXTO1", "TEXTO2", "TEXTO3", "TEXTO4"};
          for (std::size_t i = 0; i < 4; ++i) line(names[i], labels[i], texts[i]);
          const char* standard[] = {"&S\xED", "&No", "Cance&lar"};
          const Control buttons[] = {Control::BT1, Control::BT2, Control::BT3};
          const char* button_names[] = {"BT1", "BT2", "BT3"};
          for (std::size_t i = 0; i < 3; ++i) {
            line(button_names[i], buttons[i], shot.captions[0] ? texts[4 + i] : standard[i]);
          }
          line("CHECK1", Control::CHECK1, texts[7]);
          std::fclose(out);
          asked = Clock::now();
          return true;
        },
        [&] {
          if (file_exists(done)) return true;
          if (Clock::now() - asked < std::chrono::seconds(30)) return false;
          check(false, "no picture taken of " + report);
          return true;
        },
        [] {
          SendMessageW(control(Control::BT1), BM_CLICK, 0, 0);
          return true;
        }};
    run_dialog();
  }
}

// WM_PAINT messages reaching the window procedures of one dialog, from before its first
// paint: every window of the thread is subclassed when its top-level window is shown.
int g_paints = 0;
std::vector<std::pair<HWND, WNDPROC>> g_counted;

LRESULT CALLBACK counting_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) ++g_paints;
  for (const auto& [window, proc] : g_counted) {
    if (window == h) return CallWindowProcW(proc, h, msg, wp, lp);
  }
  return DefWindowProcW(h, msg, wp, lp);
}

void count_paints_of(HWND h) {
  for (const auto& [window, proc] : g_counted) {
    if (window == h) return;
  }
  const auto before = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&counting_proc)));
  g_counted.emplace_back(h, before);
}

BOOL CALLBACK count_child(HWND h, LPARAM) {
  count_paints_of(h);
  return TRUE;
}

HHOOK g_show_hook = nullptr;

LRESULT CALLBACK on_sent(int code, WPARAM wp, LPARAM lp) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && sent->message == WM_SHOWWINDOW && sent->wParam != FALSE &&
      GetParent(sent->hwnd) == nullptr && GetClassLongPtrW(sent->hwnd, GCW_ATOM) != 0) {
    count_paints_of(sent->hwnd);
    EnumChildWindows(sent->hwnd, &count_child, 0);
  }
  return CallNextHookEx(g_show_hook, code, wp, lp);
}

// MessageBoxW's paints once it has been shown and idle a while; then it is cancelled.
int g_box_paints = -1;

void CALLBACK close_box_when_idle(HWND, UINT, UINT_PTR, DWORD) {
  static Clock::time_point seen{};
  HWND box = FindWindowW(L"#32770", L"Figures");
  if (box == nullptr || !IsWindowVisible(box)) return;
  if (seen == Clock::time_point{}) seen = Clock::now();
  if (Clock::now() - seen < std::chrono::milliseconds(700) || g_box_paints >= 0) return;
  g_box_paints = g_paints;
  PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

// The paints of the bench's dialog (Yes, No, Cancel, a warning icon, the second button
// the default) against MessageBoxW's in the same process: the first paint of each, once
// idle, and then one repaint per countdown tick at most. No tip: COMCTL32 stays unloaded.
void paints_scenario() {
  g_show_hook = SetWindowsHookExW(WH_CALLWNDPROC, &on_sent, nullptr, GetCurrentThreadId());
  prepare_record({{Field::BUTTON_SET, 3}, {Field::DEFAULT_BUTTON, 2}, {Field::ICON_INDEX, 5}},
                 {{Field::TITLE, "Figures"}, {Field::LINE_1, "El documento ha cambiado."}});
  int ours = 0;
  g_paints = 0;
  g_steps = {[] { return Clock::now() - g_opened_at >= std::chrono::milliseconds(700); },
             [&ours] {
               ours = g_paints;
               SendMessageW(control(Control::BT2), BM_CLICK, 0, 0);
               return true;
             }};
  run_dialog();
  g_counted.clear();
  check(GetModuleHandleW(L"comctl32.dll") == nullptr,
        "COMCTL32 is loaded though the dialog has no tip");
  check(GetModuleHandleW(L"oleacc.dll") == nullptr,
        "OLEACC is loaded though no client asked for the form's accessible object");

  prepare_record(
      {{Field::BUTTON_SET, 0}, {Field::DEFAULT_BUTTON, 1}, {Field::COUNTDOWN_SECONDS, 3}},
      {{Field::TITLE, "Figures"}, {Field::LINE_1, "El documento ha cambiado."}});
  int settled = 0;
  g_paints = 0;
  TickClock clock;
  g_steps = {[] { return Clock::now() - g_opened_at >= std::chrono::milliseconds(500); },
             [&settled] {
               settled = g_paints;
               return true;
             }};
  run_dialog(&clock);
  const int tick_paints = g_paints - settled;
  g_counted.clear();

  g_paints = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &close_box_when_idle);
  MessageBoxW(nullptr, L"El documento ha cambiado.", L"Figures",
              MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
  KillTimer(nullptr, timer);
  UnhookWindowsHookEx(g_show_hook);
  const int box_paints = g_box_paints;
  std::printf("first paint: zortana %d WM_PAINT, MessageBoxW %d; %zu ticks: %d WM_PAINT\n", ours,
              box_paints, clock.ticks.size(), tick_paints);
  check(box_paints > 0, "MessageBoxW's paints were counted");
  check(ours <= box_paints,
        say("the first paint takes %d WM_PAINT, MessageBoxW's %d", ours, box_paints));
  check(tick_paints <= int(clock.ticks.size()),
        say("%zu ticks repainted %d times: more than once per change", clock.ticks.size(),
            tick_paints));
}

// What a screen reader reads of the form, asked from another thread as a client of the
// form's accessible object: its children in reading order with their roles, names and
// places, the countdown's name changes, and the object held after the window is gone.
using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using ChildrenOf = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);
using FreeText = void(WINAPI*)(BSTR);
using ClearVariant = HRESULT(WINAPI*)(VARIANTARG*);
using WindowOfObject = HRESULT(WINAPI*)(IAccessible*, HWND*);

struct Oleacc {
  ObjectFromWindow object_from_window = nullptr;
  ChildrenOf children_of = nullptr;
  FreeText free_text = nullptr;
  ClearVariant clear_variant = nullptr;
  WindowOfObject window_of = nullptr;
};

// Loaded here, not imported: the other scenarios count what the dialog alone loads.
const Oleacc& oleacc() {
  static const Oleacc o = [] {
    Oleacc f;
    HMODULE acc = LoadLibraryW(L"oleacc.dll");
    HMODULE aut = LoadLibraryW(L"oleaut32.dll");
    f.object_from_window = reinterpret_cast<ObjectFromWindow>(
        reinterpret_cast<void*>(GetProcAddress(acc, "AccessibleObjectFromWindow")));
    f.children_of = reinterpret_cast<ChildrenOf>(
        reinterpret_cast<void*>(GetProcAddress(acc, "AccessibleChildren")));
    f.window_of = reinterpret_cast<WindowOfObject>(
        reinterpret_cast<void*>(GetProcAddress(acc, "WindowFromAccessibleObject")));
    f.free_text =
        reinterpret_cast<FreeText>(reinterpret_cast<void*>(GetProcAddress(aut, "SysFreeString")));
    f.clear_variant = reinterpret_cast<ClearVariant>(
        reinterpret_cast<void*>(GetProcAddress(aut, "VariantClear")));
    return f;
  }();
  return o;
}

// One child as the client reads it.
struct ReadChild {
  long role = 0;
  std::wstring name;
  RECT place{};           // screen pixels
  HWND window = nullptr;  // of a child that is a window's own object
  HRESULT failed = S_OK;
};

VARIANT child_id_variant(long id) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

ReadChild read_child(IAccessible* parent, VARIANT& child) {
  ReadChild out;
  IAccessible* object = parent;
  VARIANT id = child;
  if (child.vt == VT_DISPATCH) {
    // A child window answers for itself.
    object = nullptr;
    out.failed =
        child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(out.failed)) return out;
    id = child_id_variant(CHILDID_SELF);
    oleacc().window_of(object, &out.window);
  }
  VARIANT role{};
  if (const HRESULT hr = object->get_accRole(id, &role); FAILED(hr)) out.failed = hr;
  if (role.vt == VT_I4) out.role = role.lVal;
  BSTR name = nullptr;
  if (const HRESULT hr = object->get_accName(id, &name); FAILED(hr)) out.failed = hr;
  if (name != nullptr) out.name = name;
  oleacc().free_text(name);
  long x = 0, y = 0, w = 0, h = 0;
  if (const HRESULT hr = object->accLocation(&x, &y, &w, &h, id); FAILED(hr)) out.failed = hr;
  out.place = {x, y, x + w, y + h};
  if (object != parent) object->Release();
  return out;
}

struct Reader {
  HWND form = nullptr;
  HANDLE asked = nullptr;     // set by the dialog's thread: read the form now
  HANDLE read = nullptr;      // set by the reader once it has read it
  HANDLE finished = nullptr;  // set by the dialog's thread once the dialog is gone
  std::vector<ReadChild> children;
  HRESULT opened = E_FAIL;
  RECT client{};  // the form's client area in screen pixels
  std::array<HWND, zortana::dialog::kControlCount> windows{};  // the form's child windows
  long name_changes = 0;
  HRESULT after_close = S_OK;  // a call on the object held past the window
};

Reader* g_reader = nullptr;

void CALLBACK on_name_change(HWINEVENTHOOK, DWORD, HWND h, LONG object, LONG, DWORD, DWORD) {
  if (g_reader != nullptr && h == g_reader->form && object == OBJID_CLIENT) {
    ++g_reader->name_changes;
  }
}

// Pumps the reader thread's messages (the name change events come through them) until
// `event` is set, and then those already queued.
void pump_until(HANDLE event) {
  MSG msg;
  for (;;) {
    const DWORD got = MsgWaitForMultipleObjects(1, &event, FALSE, 30000, QS_ALLINPUT);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (got != WAIT_OBJECT_0 + 1) return;
  }
}

DWORD WINAPI read_form(void* arg) {
  auto& r = *static_cast<Reader*>(arg);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &on_name_change,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  pump_until(r.asked);
  IAccessible* form = nullptr;
  r.opened = oleacc().object_from_window(r.form, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&form));
  if (SUCCEEDED(r.opened) && form != nullptr) {
    GetClientRect(r.form, &r.client);
    MapWindowPoints(r.form, nullptr, reinterpret_cast<POINT*>(&r.client), 2);
    long count = 0;
    form->get_accChildCount(&count);
    std::vector<VARIANT> kids(std::size_t(std::max(count, 0L)));
    LONG got = 0;
    if (count > 0) oleacc().children_of(form, 0, count, kids.data(), &got);
    for (LONG i = 0; i < got; ++i) {
      r.children.push_back(read_child(form, kids[std::size_t(i)]));
      oleacc().clear_variant(&kids[std::size_t(i)]);
    }
  }
  SetEvent(r.read);
  pump_until(r.finished);
  if (form != nullptr) {
    long count = 0;
    r.after_close = form->get_accChildCount(&count);
    form->Release();
  }
  UnhookWinEvent(hook);
  CoUninitialize();
  return 0;
}

std::string roles_and_names(const std::vector<ReadChild>& children) {
  std::string out;
  for (const ReadChild& c : children) out += say("[%ld '%s'] ", c.role, printable(c.name).c_str());
  return out;
}

void accessible_scenario() {
  // A child window's role is its standard object's: Wine's says ROLE_SYSTEM_CLIENT for
  // every button, where Windows tells a push button from a check box.
  struct Want {
    long role;
    const wchar_t* name;
    Control window = Control::Form;  // the child window that answers, if any
  };
  const std::string cut(50, 'W');  // no font of the form fits fifty of them in a line
  const std::wstring cut_name(50, L'W');
  struct Case {
    const char* name;
    std::initializer_list<Integer> integers;
    std::vector<Text> texts;
    std::vector<Want> children;
    bool counts_down;
  };
  const Case cases[] = {
      {"a warning with a countdown",
       {{Field::BUTTON_SET, 3}, {Field::ICON_INDEX, 5}, {Field::COUNTDOWN_SECONDS, 30}},
       {{Field::TITLE, "Lector"},
        {Field::LINE_1, "\xBFGuardar los cambios?"},
        {Field::LINE_2, "El documento & sus anexos"},
        {Field::LINE_3, cut.c_str()},
        {Field::CUSTOM_CAPTION_1, "&S\xED"},
        {Field::CUSTOM_CAPTION_2, "&No"},
        {Field::CUSTOM_CAPTION_3, "&Cancelar"},
        {Field::CHECK_CAPTION, "No &preguntar m\xE1s"}},
       {{ROLE_SYSTEM_STATICTEXT, L"\u00BFGuardar los cambios?"},
        {ROLE_SYSTEM_GRAPHIC, L"Aviso"},
        {ROLE_SYSTEM_STATICTEXT, L"El documento & sus anexos"},
        {ROLE_SYSTEM_STATICTEXT, cut_name.c_str()},
        {ROLE_SYSTEM_PUSHBUTTON, L"S\u00ED", Control::BT1},
        {ROLE_SYSTEM_PUSHBUTTON, L"No", Control::BT2},
        {ROLE_SYSTEM_PUSHBUTTON, L"Cancelar", Control::BT3},
        {ROLE_SYSTEM_CHECKBUTTON, L"No preguntar m\u00E1s", Control::CHECK1},
        {ROLE_SYSTEM_STATICTEXT, nullptr}},  // the countdown, whatever it shows then
       true},
      {"no icon, a blank line, no countdown",
       {{Field::BUTTON_SET, 0}, {Field::ICON_INDEX, 0}},
       {{Field::TITLE, "Lector"},
        {Field::LINE_1, "Aviso"},
        {Field::LINE_2, "   "},
        {Field::LINE_3, "Terminado."}},
       {{ROLE_SYSTEM_STATICTEXT, L"Aviso"},
        {ROLE_SYSTEM_STATICTEXT, L"Terminado."},
        {ROLE_SYSTEM_PUSHBUTTON, nullptr, Control::BT1}},
       false},
  };
  for (const Case& c : cases) {
    prepare_record(c.integers, {});
    for (const Text& t : c.texts) put_text(t.field, t.cp1252);
    Reader reader;
    reader.asked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    reader.read = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    reader.finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_reader = &reader;
    HANDLE thread = CreateThread(nullptr, 0, &read_form, &reader, 0, nullptr);
    TickClock clock;
    IAccessible* held_here = nullptr;  // this thread's own hold, past the window
    g_steps = {
        [&] {
          reader.form = dialog_window();
          for (const Control w : {Control::BT1, Control::BT2, Control::BT3, Control::CHECK1}) {
            reader.windows[zortana::dialog::index_of(w)] = control(w);
          }
          if (c.counts_down) {
            const std::wstring drawn = shown(Control::TEXTO3).text;
            check(drawn.find(L'\u2026') != std::wstring::npos,
                  say("%s: the line of W is drawn whole ('%s'): nothing to read whole", c.name,
                      printable(drawn).c_str()));
          }
          oleacc().object_from_window(reader.form, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                      reinterpret_cast<void**>(&held_here));
          SetEvent(reader.asked);
          return true;
        },
        [&] { return WaitForSingleObject(reader.read, 0) == WAIT_OBJECT_0; },
        // Three ticks of the countdown, heard by the reader.
        [&] { return !c.counts_down || clock.ticks.size() >= 3; },
        [] {
          SendMessageW(control(Control::BT1), BM_CLICK, 0, 0);
          return true;
        }};
    run_dialog(&clock);
    const std::size_t ticks = clock.ticks.size();
    Sleep(300);  // the last events reach the reader
    SetEvent(reader.finished);
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
    g_reader = nullptr;

    check(SUCCEEDED(reader.opened), say("%s: the form's object: 0x%08lX", c.name, reader.opened));
    const std::string got = roles_and_names(reader.children);
    check(reader.children.size() == c.children.size(),
          say("%s: %zu children, wanted %zu: %s", c.name, reader.children.size(), c.children.size(),
              got.c_str()));
    for (std::size_t i = 0; i < std::min(reader.children.size(), c.children.size()); ++i) {
      const ReadChild& r = reader.children[i];
      const Want& w = c.children[i];
      check(r.failed == S_OK, say("%s: child %zu: a call failed 0x%08lX", c.name, i + 1, r.failed));
      const bool windowed = w.window != Control::Form;
      check(r.role == w.role || (windowed && r.role == ROLE_SYSTEM_CLIENT),
            say("%s: child %zu has role %ld, wanted %ld: %s", c.name, i + 1, r.role, w.role,
                got.c_str()));
      check(r.window == (windowed ? reader.windows[zortana::dialog::index_of(w.window)] : nullptr),
            say("%s: child %zu is %s", c.name, i + 1,
                windowed ? "not its control's window" : "a window, not drawn by the form"));
      if (w.name != nullptr) {
        check(r.name == w.name, say("%s: child %zu is named '%s', wanted '%s'", c.name, i + 1,
                                    printable(r.name).c_str(), printable(w.name).c_str()));
      }
      RECT inside{};
      check(r.place.right > r.place.left && r.place.bottom > r.place.top &&
                IntersectRect(&inside, &r.place, &reader.client) != FALSE &&
                EqualRect(&inside, &r.place) != FALSE,
            say("%s: child %zu at %ld,%ld to %ld,%ld, outside the form's %ld,%ld to %ld,%ld",
                c.name, i + 1, r.place.left, r.place.top, r.place.right, r.place.bottom,
                reader.client.left, reader.client.top, reader.client.right, reader.client.bottom));
    }
    if (c.counts_down) {
      std::printf("%s: %zu ticks, %ld name changes\n", c.name, ticks, reader.name_changes);
      check(ticks >= 3 && reader.name_changes == long(ticks),
            say("%s: %zu ticks announced %ld name changes", c.name, ticks, reader.name_changes));
      const std::wstring last = reader.children.empty() ? L"" : reader.children.back().name;
      check(!last.empty() && last.front() == L'[',
            say("%s: the countdown reads '%s'", c.name, printable(last).c_str()));
    }
    check(FAILED(reader.after_close),
          say("%s: the object answers another thread after the window is gone", c.name));
    check(held_here != nullptr, say("%s: the form's object on the dialog's thread", c.name));
    if (held_here != nullptr) {
      long count = 0;
      const HRESULT hr = held_here->get_accChildCount(&count);
      check(hr == CO_E_OBJNOTCONNECTED,
            say("%s: the object held past the window answers 0x%08lX", c.name, hr));
      held_here->Release();
    }
    for (HANDLE e : {reader.asked, reader.read, reader.finished}) CloseHandle(e);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: winprobe SCENARIO\n");
    return 2;
  }
  const std::string scenario = argv[1];
  if (scenario == "codepage") {
    codepage_scenario();
  } else if (scenario == "picture-path") {
    picture_path_scenario();
  } else if (scenario == "dpi") {
    dpi_scenario(argc > 2 ? std::atoi(argv[2]) : 0);
  } else if (scenario == "placement") {
    placement_scenario();
  } else if (scenario == "keys-shared") {
    keys_shared_scenario();
  } else if (scenario == "keys-check") {
    keys_check_scenario();
  } else if (scenario == "ticks") {
    ticks_scenario();
  } else if (scenario == "ticks-catch-up") {
    ticks_catch_up_scenario();
  } else if (scenario == "text-fit" && argc > 2) {
    text_fit_scenario(argv[2]);
  } else if (scenario == "paints") {
    paints_scenario();
  } else if (scenario == "accessible") {
    accessible_scenario();
  } else {
    std::printf("unknown scenario %s\n", scenario.c_str());
    return 2;
  }
  std::printf("%s: %d failure(s)\n", scenario.c_str(), g_failures);
  return g_failures;
}
