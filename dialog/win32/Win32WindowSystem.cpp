#include "dialog/win32/Win32WindowSystem.h"

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "dialog/DialogKeys.h"
#include "dialog/FormRuntime.h"
#include "dialog/PicturePath.h"
#include "dialog/TabOrder.h"
#include "dialog/TickSchedule.h"
#include "dialog/WindowPlacement.h"
#include "dialog/win32/DesignScale.h"
#include "dialog/win32/DpiAwareness.h"
#include "dialog/win32/KeyMessage.h"
#include "dialog/win32/MonitorAreas.h"
#include "dialog/win32/WideText.h"

namespace zortana::dialog {
namespace {

constexpr wchar_t kClassName[] = L"ZortanaFZorForm";
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Child window identifiers: the control's number.
int child_id(Control c) {
  return int(c);
}

COLORREF colour_ref(Colour c) {
  if ((c & 0x80000000u) != 0) return GetSysColor(int(c & 0xFFu));
  return COLORREF(c & 0x00FFFFFFu);
}

HFONT make_font(const Font& f, int dpi) {
  const std::wstring family = wide_text(f.family);
  return CreateFontW(font_height(f, dpi), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, family.c_str());
}

// The module that holds this code (the window class and procedure live there).
HINSTANCE own_module() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&own_module), &module);
  return module;
}

// The folder of the running program: picture paths are resolved against it when the
// host names no folder of its own.
std::filesystem::path program_folder_of_process() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return std::filesystem::current_path();
    if (n < path.size()) {
      path.resize(n);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

class Win32WindowSystem final : public WindowSystem {
 public:
  explicit Win32WindowSystem(WindowOptions options)
      : options_(std::move(options)),
        picture_base_(options_.image_base.empty() ? program_folder_of_process()
                                                  : std::filesystem::path(options_.image_base)) {}
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;
  ~Win32WindowSystem() override { destroy(); }

  void open(const DialogModel& model) override;
  bool apply(const OperationRecord& op, const DialogModel& model) override;
  ModalEnd run(FormEvents& events) override;
  void close() override;

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
  void create_children();
  void lay_out();
  HWND child(Control c) const { return children_[index_of(c)]; }
  std::optional<Control> focused_control() const;
  void place();
  bool load_picture(const std::string& path);
  void draw_button(const DRAWITEMSTRUCT& item);
  bool take_key(const MSG& msg);
  void carry_out(const KeyOutcome& outcome);
  void click(Control c);
  void set_timer(bool on);
  void arm_tick();
  void tick();
  void end_by_user();
  void destroy();

  WindowOptions options_;
  std::filesystem::path picture_base_;
  const DialogModel* model_ = nullptr;
  FormEvents* events_ = nullptr;
  std::optional<PerMonitorAwareness> awareness_;
  int dpi_ = kDesignDpi;
  HWND form_ = nullptr;
  HWND owner_ = nullptr;
  HWND tooltip_ = nullptr;
  std::array<HWND, kControlCount> children_{};
  HFONT font_ = nullptr, bold_ = nullptr, check_font_ = nullptr;
  HBRUSH grey_ = nullptr, band_ = nullptr;
  HBITMAP picture_ = nullptr;
  TickSchedule ticks_{std::chrono::milliseconds(design(Control::TIMER).interval_ms)};
  bool owner_disabled_ = false;
  bool closed_ = false;
  ModalEnd end_ = ModalEnd::Closed;
};

void register_class() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = own_module();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);  // a second opening finds it registered
}

// Creates the form at the system DPI, then lays it out for the DPI of the monitor it is on.
void Win32WindowSystem::open(const DialogModel& model) {
  destroy();
  model_ = &model;
  closed_ = false;
  end_ = ModalEnd::Closed;
  owner_ = GetActiveWindow();
  awareness_.emplace();
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  register_class();
  grey_ = CreateSolidBrush(colour_ref(kLightGrey));
  band_ = CreateSolidBrush(colour_ref(kDarkGrey));

  dpi_ = window_dpi(nullptr);
  const ControlDesign& d = design(Control::Form);
  const Size outer =
      frame_size({scaled(d.width, dpi_), scaled(d.height, dpi_)}, kFormStyle, kFormExStyle, dpi_);
  form_ = CreateWindowExW(kFormExStyle, kClassName, L"", kFormStyle, scaled(d.left, dpi_),
                          scaled(d.top, dpi_), outer.width, outer.height, owner_, nullptr,
                          own_module(), nullptr);
  if (form_ == nullptr) {
    destroy();  // no window: the thread's own awareness again
    return;
  }
  SetWindowLongPtrW(form_, GWLP_USERDATA, LONG_PTR(this));
  SetWindowLongPtrW(form_, GWLP_WNDPROC, LONG_PTR(&Win32WindowSystem::window_proc));
  dpi_ = window_dpi(form_);
  create_children();
  lay_out();
}

void Win32WindowSystem::create_children() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_,
                             nullptr, own_module(), nullptr);
  for (const ControlDesign& d : kFormDesign) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | (d.visible ? WS_VISIBLE : 0);
    switch (d.kind) {
      case ControlKind::Form:
      case ControlKind::Timer:
        continue;
      case ControlKind::Image:
        style |= SS_BITMAP | SS_REALSIZECONTROL;
        break;
      case ControlKind::Shape:
        style |= SS_LEFT;
        break;
      case ControlKind::Label:
        // Messages are shown literally: an ampersand is no access key on a label.
        style |= SS_NOPREFIX | (d.border ? (SS_CENTER | WS_BORDER) : SS_LEFT);
        break;
      case ControlKind::PushButton:
        cls = L"BUTTON";
        style |= BS_OWNERDRAW | WS_TABSTOP;
        break;
      case ControlKind::CheckBox:
        cls = L"BUTTON";
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
    }
    HWND h = CreateWindowExW(0, cls, L"", style, d.left, d.top, d.width, d.height, form_,
                             reinterpret_cast<HMENU>(INT_PTR(child_id(d.control))), own_module(),
                             nullptr);
    children_[index_of(d.control)] = h;
    if (d.kind == ControlKind::PushButton || d.kind == ControlKind::CheckBox) {
      TOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = form_;
      ti.uId = UINT_PTR(h);
      ti.lpszText = const_cast<LPWSTR>(L"");
      SendMessageW(tooltip_, TTM_ADDTOOLW, 0, LPARAM(&ti));
    }
  }
  if (!design(Control::IMAGEN1).picture.empty())
    load_picture(std::string(design(Control::IMAGEN1).picture));
}

// Sizes the client area, the controls and the fonts for the form's DPI (again after a
// move to a monitor of another DPI).
void Win32WindowSystem::lay_out() {
  for (HFONT* f : {&font_, &bold_, &check_font_}) {
    if (*f != nullptr) DeleteObject(*f);
  }
  font_ = make_font(kUiFont, dpi_);
  bold_ = make_font(kUiBold, dpi_);
  check_font_ = make_font(kCheckFont, dpi_);
  const ControlDesign& form = design(Control::Form);
  const Size outer = frame_size({scaled(form.width, dpi_), scaled(form.height, dpi_)}, kFormStyle,
                                kFormExStyle, dpi_);
  SetWindowPos(form_, nullptr, 0, 0, outer.width, outer.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlDesign& d : kFormDesign) {
    HWND h = child(d.control);
    if (h == nullptr) continue;
    const Rect r = scaled_rect(d, dpi_);
    SetWindowPos(h, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT f = d.font.bold ? (d.kind == ControlKind::CheckBox ? check_font_ : bold_) : font_;
    SendMessageW(h, WM_SETFONT, WPARAM(f), TRUE);
  }
}

// The picture the shared rule finds under the picture base; false when there is none.
bool Win32WindowSystem::load_picture(const std::string& path) {
  const auto file = resolve_picture_path(path, picture_base_);
  if (!file) return false;
  auto* bitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, file->c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (bitmap == nullptr) return false;
  HWND image = child(Control::IMAGEN1);
  SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
  // The static control takes the bitmap's size; the design size (scaled) stretches it.
  const Rect r = scaled_rect(design(Control::IMAGEN1), dpi_);
  SetWindowPos(image, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (picture_ != nullptr) DeleteObject(picture_);
  picture_ = bitmap;
  return true;
}

bool Win32WindowSystem::apply(const OperationRecord& op, const DialogModel& model) {
  if (form_ == nullptr) return false;
  model_ = &model;
  const ControlState& s = model.state(op.control);
  HWND h = op.control == Control::Form ? form_ : child(op.control);
  switch (op.op) {
    case Operation::Caption:
      SetWindowTextW(h, wide_text(s.caption).c_str());
      break;
    case Operation::ForeColor:
    case Operation::Refresh:
      InvalidateRect(h, nullptr, TRUE);
      UpdateWindow(h);
      break;
    case Operation::Visible:
      ShowWindow(h, s.visible ? SW_SHOWNA : SW_HIDE);
      break;
    case Operation::SetFocus:
      if (IsWindowVisible(form_)) SetFocus(h);  // otherwise run() gives the initial focus
      break;
    case Operation::TipText: {
      const std::wstring tip = wide_text(s.tip);
      TOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND;
      ti.hwnd = form_;
      ti.uId = UINT_PTR(h);
      ti.lpszText = const_cast<LPWSTR>(tip.c_str());
      SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, LPARAM(&ti));
      break;
    }
    case Operation::TimerEnabled:
      set_timer(s.timer_enabled);
      break;
    case Operation::PictureFile:
      return load_picture(s.picture);
    case Operation::StartPosition:
    case Operation::FormLeft:
    case Operation::FormTop:
      place();
      break;
    case Operation::SoundAlert:
      if (options_.sound) {
        const auto* kind = std::get_if<std::int32_t>(&op.arg);
        MessageBeep(kind != nullptr ? UINT(*kind) : MB_OK);
      }
      break;
    case Operation::CheckValueSet:
      SendMessageW(h, BM_SETCHECK, s.check != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case Operation::ImageOption:
    case Operation::SettleForm:
    case Operation::Deactivate:
    case Operation::CheckValueGet:
    case Operation::Count:
      break;
  }
  return true;
}

// The shared placement rule in screen pixels: positions given in the form's design unit
// (pixels at 96 DPI, as its size) are scaled with the form; Win32 has no default place
// of its own for a pop-up window, so mode 3 centres as 2.
void Win32WindowSystem::place() {
  RECT window{};
  GetWindowRect(form_, &window);
  const Size size{window.right - window.left, window.bottom - window.top};
  const std::vector<Rect> screens = monitor_work_areas();
  PlacementScene scene{screens, std::nullopt, std::nullopt, false};
  if (POINT p{}; GetCursorPos(&p) != FALSE) scene.pointer = Point{p.x, p.y};
  if (RECT o{}; owner_ != nullptr && GetWindowRect(owner_, &o) != FALSE) {
    scene.owner = Rect{o.left, o.top, o.right - o.left, o.bottom - o.top};
  }
  FormPlacement placement = model_->placement();
  placement.left = scaled(placement.left, dpi_);
  placement.top = scaled(placement.top, dpi_);
  const std::optional<Point> at = place_window(placement, size, scene);
  if (!at) return;
  SetWindowPos(form_, nullptr, at->x, at->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each start schedules tick k at start + k intervals; the timer is one-shot, armed for
// the next due tick each time, so a late delivery never pushes the ticks after it.
void Win32WindowSystem::set_timer(bool on) {
  if (!on) {
    ticks_.stop();
    KillTimer(form_, kTimerId);
    return;
  }
  if (ticks_.running()) return;
  ticks_.start(TickSchedule::Clock::now());
  arm_tick();
}

void Win32WindowSystem::arm_tick() {
  const auto wait = ticks_.wait_from(TickSchedule::Clock::now());
  SetTimer(form_, kTimerId, UINT(std::max<long long>(wait.count(), USER_TIMER_MINIMUM)), nullptr);
}

void Win32WindowSystem::tick() {
  KillTimer(form_, kTimerId);
  if (!ticks_.running() || closed_) return;
  if (events_ == nullptr || TickSchedule::Clock::now() < ticks_.due()) {
    arm_tick();  // early, or pumped before the modal run: wait for the due time
    return;
  }
  ticks_.advance();
  events_->deliver(control_id(Control::TIMER), kEventTick);
  // The delivery may have stopped the timer or closed the dialog.
  if (ticks_.running() && !closed_ && form_ != nullptr) arm_tick();
}

ModalEnd Win32WindowSystem::run(FormEvents& events) {
  if (form_ == nullptr) return ModalEnd::Closed;
  events_ = &events;
  if (owner_ != nullptr && IsWindowEnabled(owner_)) {
    EnableWindow(owner_, FALSE);
    owner_disabled_ = true;
  }
  ShowWindow(form_, SW_SHOW);
  SetForegroundWindow(form_);
  if (const auto focus = initial_focus(*model_)) SetFocus(child(*focus));
  UpdateWindow(form_);
  MSG msg;
  while (!closed_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));  // the host's loop must see it too
      end_ = ModalEnd::Closed;
      break;
    }
    if (got < 0) break;
    const bool ours = msg.hwnd == form_ || IsChild(form_, msg.hwnd);
    if (ours && take_key(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  events_ = nullptr;
  const ModalEnd end = end_;
  destroy();
  return end;
}

// A keyboard message the shared key rules give a meaning, carried out; false to let the
// window handle it (Alt+F4, the system menu, a key of no meaning here).
bool Win32WindowSystem::take_key(const MSG& msg) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const auto key = key_of_message(msg.message, msg.wParam, shift);
  if (!key) return false;
  const KeyOutcome outcome = key_outcome(*model_, focused_control(), *key);
  if (outcome.effect == KeyEffect::None) {
    // A dialog key of no meaning now is still the dialog's (no control acts on it); an
    // unknown Alt+letter goes on to the system, which beeps.
    return msg.message == WM_KEYDOWN;
  }
  carry_out(outcome);
  return true;
}

void Win32WindowSystem::carry_out(const KeyOutcome& outcome) {
  if (outcome.effect == KeyEffect::Close) {
    end_by_user();
    return;
  }
  if (!outcome.control) return;
  HWND h = child(*outcome.control);
  SetFocus(h);
  if (outcome.effect == KeyEffect::Press) click(*outcome.control);
  // The check box tells the form of its new state through BN_CLICKED.
  if (outcome.effect == KeyEffect::Toggle) SendMessageW(h, BM_CLICK, 0, 0);
}

std::optional<Control> Win32WindowSystem::focused_control() const {
  HWND focus = GetFocus();
  if (focus == nullptr || GetParent(focus) != form_) return std::nullopt;
  const int id = GetDlgCtrlID(focus);
  if (id < 1 || id > int(kControlCount)) return std::nullopt;
  return Control(id);
}

void Win32WindowSystem::end_by_user() {
  if (closed_) return;
  closed_ = true;
  end_ = ModalEnd::Closed;
}

void Win32WindowSystem::close() {
  closed_ = true;
  end_ = ModalEnd::Deactivated;
  ticks_.stop();
  if (form_ != nullptr) KillTimer(form_, kTimerId);
}

void Win32WindowSystem::destroy() {
  if (owner_disabled_) {
    EnableWindow(owner_, TRUE);  // before the dialog goes, so the host is activated again
    owner_disabled_ = false;
  }
  ticks_.stop();
  if (form_ != nullptr) {
    KillTimer(form_, kTimerId);
    SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    DestroyWindow(form_);
    form_ = nullptr;
  }
  children_.fill(nullptr);
  tooltip_ = nullptr;
  for (HGDIOBJ* o : {reinterpret_cast<HGDIOBJ*>(&font_), reinterpret_cast<HGDIOBJ*>(&bold_),
                     reinterpret_cast<HGDIOBJ*>(&check_font_), reinterpret_cast<HGDIOBJ*>(&grey_),
                     reinterpret_cast<HGDIOBJ*>(&band_), reinterpret_cast<HGDIOBJ*>(&picture_)}) {
    if (*o != nullptr) DeleteObject(*o);
    *o = nullptr;
  }
  awareness_.reset();  // the thread's own DPI awareness again
}

void Win32WindowSystem::click(Control c) {
  if (events_ != nullptr && !closed_ && model_->state(c).visible) {
    events_->deliver(control_id(c), kEventClick);
  }
}

void Win32WindowSystem::draw_button(const DRAWITEMSTRUCT& item) {
  const ControlDesign& d = design(Control(item.CtlID));
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  HBRUSH back = CreateSolidBrush(colour_ref(d.back));
  FillRect(dc, &r, back);
  DeleteObject(back);
  DrawEdge(dc, &r, (item.itemState & ODS_SELECTED) != 0 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  wchar_t text[256];
  GetWindowTextW(item.hwndItem, text, int(std::size(text)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour_ref(d.fore));
  DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if ((item.itemState & ODS_FOCUS) != 0) {
    const int inset = scaled(4, dpi_);
    InflateRect(&r, -inset, -inset);
    DrawFocusRect(dc, &r);
  }
}

LRESULT CALLBACK Win32WindowSystem::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->handle(msg, wp, lp);
}

LRESULT Win32WindowSystem::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(form_, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, grey_);
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const auto c = Control(GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
      const ControlDesign& d = design(c);
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, colour_ref(model_->state(c).fore));
      SetBkMode(dc, TRANSPARENT);
      // Labels without a background of their own show what lies under them.
      const bool on_band = c == Control::TEXTO1 || c == Control::CmShape1;
      return LRESULT(on_band ? band_ : (d.back == kDarkGrey ? band_ : grey_));
    }
    case WM_DRAWITEM:
      draw_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (HIWORD(wp) == BN_CLICKED && id == child_id(Control::CHECK1)) {
        const LRESULT state = SendMessageW(child(Control::CHECK1), BM_GETCHECK, 0, 0);
        if (events_ != nullptr) events_->check_changed(state == BST_CHECKED ? 1 : 0);
      } else if (HIWORD(wp) == BN_CLICKED && id >= child_id(Control::BT1) &&
                 id <= child_id(Control::BT3)) {
        click(Control(id));
      }
      return 0;
    }
    case WM_TIMER:
      if (wp == kTimerId) tick();
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the layout for it, in the rectangle offered.
      dpi_ = HIWORD(wp);
      lay_out();
      const auto* r = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(form_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      end_by_user();
      return 0;
    default:
      return DefWindowProcW(form_, msg, wp, lp);
  }
}

}  // namespace

std::unique_ptr<WindowSystem> make_win32_window_system(const WindowOptions& options) {
  return std::make_unique<Win32WindowSystem>(options);
}

void unregister_window_class() {
  UnregisterClassW(kClassName, own_module());
}

}  // namespace zortana::dialog
