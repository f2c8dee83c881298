// The native window under Wine, driven through the engine as a host's dialog is: what it
// shows at another ANSI code page and at another DPI, how the shared key rules reach it,
// and when its countdown ticks come. Each scenario prints one line per failed check; the
// exit status is the number of failures.
//
//   winprobe codepage | picture-path | dpi [HOLD_MS] | placement | keys-shared | keys-check
//            | ticks | ticks-catch-up

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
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
#include "record/ExchangeRecord.h"
#include "runtime/RecordRegistry.h"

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
  } else {
    std::printf("unknown scenario %s\n", scenario.c_str());
    return 2;
  }
  std::printf("%s: %d failure(s)\n", scenario.c_str(), g_failures);
  return g_failures;
}
