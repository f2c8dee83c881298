#include "dialog/win32/Win32WindowSystem.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "dialog/ControlTip.h"
#include "dialog/DialogKeys.h"
#include "dialog/FormRuntime.h"
#include "dialog/IconNames.h"
#include "dialog/LineBox.h"
#include "dialog/PicturePath.h"
#include "dialog/TabOrder.h"
#include "dialog/TickSchedule.h"
#include "dialog/VisibleText.h"
#include "dialog/WindowPlacement.h"
#include "dialog/win32/AccessibleForm.h"
#include "dialog/win32/DesignScale.h"
#include "dialog/win32/DpiAwareness.h"
#include "dialog/win32/FormPaint.h"
#include "dialog/win32/GdiFonts.h"
#include "dialog/win32/KeyMessage.h"
#include "dialog/win32/MonitorAreas.h"
#include "dialog/win32/TipWindow.h"
#include "dialog/win32/WideText.h"

namespace zortana::dialog {
namespace {

constexpr wchar_t kClassName[] = L"ZortanaFZorForm";
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// The room a check box's mark and the gap after it take before its caption (96 DPI).
constexpr int kCheckMark = 20;

// Child window identifiers: the control's number.
int child_id(Control c) {
  return int(c);
}

RECT rect_of(const Rect& r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

std::wstring wide(const std::u32string& text) {
  return {text.begin(), text.end()};  // all below U+10000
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
  void fit(Control c);
  void refresh_tip(Control c);
  void invalidate(Control c);
  void paint();
  std::vector<AccessibleItem> accessible_items_now() const;
  void publish_accessible();
  void countdown_said();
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
  std::array<HWND, kControlCount> children_{};  // null for the windowless controls
  std::optional<GdiFonts> fonts_;
  FormScene scene_;
  std::array<bool, kControlCount> cut_{};             // the caption was cut to fit
  std::array<std::u32string, kControlCount> tips_{};  // the record tips, as shown
  TipWindow tip_window_;
  FormAccessibility accessibility_;
  std::wstring countdown_name_;  // as last announced
  HBRUSH grey_ = nullptr, band_ = nullptr;
  HBITMAP picture_ = nullptr;
  std::string picture_path_;  // of the picture shown
  UINT shown_control_message_ = RegisterWindowMessageW(kShownControlMessage);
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

// The windows of the controls that take the focus; the band, the picture and the labels
// are drawn by the form (FormPaint.h).
void Win32WindowSystem::create_children() {
  for (const ControlDesign& d : kFormDesign) {
    if (d.kind != ControlKind::PushButton && d.kind != ControlKind::CheckBox) continue;
    const DWORD style = WS_CHILD | WS_TABSTOP | (d.visible ? WS_VISIBLE : 0) |
                        (d.kind == ControlKind::PushButton ? BS_OWNERDRAW : BS_AUTOCHECKBOX);
    children_[index_of(d.control)] = CreateWindowExW(
        0, L"BUTTON", L"", style, d.left, d.top, d.width, d.height, form_,
        reinterpret_cast<HMENU>(INT_PTR(child_id(d.control))), own_module(), nullptr);
  }
  if (!design(Control::IMAGEN1).picture.empty())
    load_picture(std::string(design(Control::IMAGEN1).picture));
}

// Sizes the client area, the controls and the fonts for the form's DPI (again after a
// move to a monitor of another DPI).
void Win32WindowSystem::lay_out() {
  fonts_.reset();
  fonts_.emplace(dpi_);
  scene_.dpi = dpi_;
  const ControlDesign& form = design(Control::Form);
  const Size outer = frame_size({scaled(form.width, dpi_), scaled(form.height, dpi_)}, kFormStyle,
                                kFormExStyle, dpi_);
  SetWindowPos(form_, nullptr, 0, 0, outer.width, outer.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlDesign& d : kFormDesign) {
    if (d.kind == ControlKind::Form || d.kind == ControlKind::Timer) continue;
    const Rect r = scaled_rect(d, dpi_);
    // A one-line label draws in a whole line of its font; the countdown in its frame.
    scene_.lines[index_of(d.control)].box = rect_of(
        d.kind == ControlKind::Label && !d.border ? line_box(r, fonts_->line_height(d.font)) : r);
    if (HWND h = child(d.control); h != nullptr) {
      SetWindowPos(h, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
      SendMessageW(h, WM_SETFONT, WPARAM(fonts_->font(d.font)), FALSE);
    }
    if (d.kind != ControlKind::Image && d.kind != ControlKind::Shape) fit(d.control);
  }
  publish_accessible();
  InvalidateRect(form_, nullptr, TRUE);
}

// The control's caption fitted into its room (dialog/TextFit.h), its tip after it.
void Win32WindowSystem::fit(Control c) {
  const ControlDesign& d = design(c);
  const std::u32string caption = visible_text(model_->state(c).caption);
  ShownLine& line = scene_.lines[index_of(c)];
  const int width = line.box.right - line.box.left;
  int room = width;
  Marks marks = Marks::AccessKeys;
  switch (d.kind) {
    case ControlKind::Label:
      marks = Marks::Literal;
      if (d.border) room = width - 2 * scaled(1, dpi_);
      break;
    case ControlKind::PushButton:
      room = width - 2 * (focus_inset(dpi_) + 2);  // a pixel clear of the focus frame
      break;
    case ControlKind::CheckBox:
      // The box, and the gap the button control leaves after it.
      room = width - scaled(kCheckMark, dpi_);
      break;
    default:
      return;
  }
  const LineFit fitted = fonts_->fit(caption, marks, d.font, room);
  line.text = wide(fitted.text);
  line.font = fonts_->font(d.font, fitted.pixels);
  cut_[index_of(c)] = !fitted.whole;
  if (d.kind == ControlKind::CheckBox) {
    SetWindowTextW(child(c), line.text.c_str());
    SendMessageW(child(c), WM_SETFONT, WPARAM(line.font), TRUE);
  }
  refresh_tip(c);
}

void Win32WindowSystem::refresh_tip(Control c) {
  const ControlDesign& d = design(c);
  const Marks marks = d.kind == ControlKind::Label ? Marks::Literal : Marks::AccessKeys;
  const std::u32string tip = control_tip(visible_text(model_->state(c).caption), marks,
                                         cut_[index_of(c)], tips_[index_of(c)]);
  tip_window_.set(form_, c, child(c), scene_.lines[index_of(c)].box, wide(tip));
}

void Win32WindowSystem::invalidate(Control c) {
  if (HWND h = child(c); h != nullptr) {
    InvalidateRect(h, nullptr, TRUE);
    return;
  }
  InvalidateRect(form_, &scene_.lines[index_of(c)].box, TRUE);
}

// The picture the shared rule finds under the picture base; false when there is none.
bool Win32WindowSystem::load_picture(const std::string& path) {
  const auto file = resolve_picture_path(path, picture_base_);
  if (!file) return false;
  auto* bitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, file->c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (bitmap == nullptr) return false;
  if (picture_ != nullptr) DeleteObject(picture_);
  picture_ = bitmap;
  scene_.picture = bitmap;
  picture_path_ = path;
  invalidate(Control::IMAGEN1);
  publish_accessible();
  return true;
}

bool Win32WindowSystem::apply(const OperationRecord& op, const DialogModel& model) {
  if (form_ == nullptr) return false;
  model_ = &model;
  const ControlState& s = model.state(op.control);
  HWND h = op.control == Control::Form ? form_ : child(op.control);  // null: windowless
  switch (op.op) {
    case Operation::Caption:
      if (op.control == Control::Form) {
        SetWindowTextW(h, wide_text(s.caption).c_str());
        break;
      }
      // Buttons keep the whole caption as their text (it names them); the face shows it
      // as fitted. The check box shows its window text, so that is the fitted one.
      if (design(op.control).kind == ControlKind::PushButton) {
        SetWindowTextW(h, wide_text(s.caption).c_str());
      }
      fit(op.control);
      invalidate(op.control);
      publish_accessible();
      if (op.control == Control::TEXTO5 && IsWindowVisible(form_) != FALSE) countdown_said();
      break;
    case Operation::ForeColor:
      invalidate(op.control);
      break;
    case Operation::Refresh:
      // What changed is drawn now, once: the changes before it only marked it.
      invalidate(op.control);
      UpdateWindow(h != nullptr ? h : form_);
      break;
    case Operation::Visible:
      if (h != nullptr) {
        ShowWindow(h, s.visible ? SW_SHOWNA : SW_HIDE);
      } else {
        invalidate(op.control);
      }
      publish_accessible();
      break;
    case Operation::SetFocus:
      if (IsWindowVisible(form_)) SetFocus(h);  // otherwise run() gives the initial focus
      break;
    case Operation::TipText:
      tips_[index_of(op.control)] = visible_text(s.tip);
      refresh_tip(op.control);
      break;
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
    if (ours && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      tip_window_.relay(msg);
    }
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
  tip_window_.destroy();
  accessibility_.detach();  // a client that still holds the object is answered no more
  countdown_name_.clear();
  picture_path_.clear();
  if (form_ != nullptr) {
    KillTimer(form_, kTimerId);
    SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    DestroyWindow(form_);
    form_ = nullptr;
  }
  children_.fill(nullptr);
  scene_ = {};
  cut_ = {};
  tips_ = {};
  fonts_.reset();
  for (HGDIOBJ* o : {reinterpret_cast<HGDIOBJ*>(&grey_), reinterpret_cast<HGDIOBJ*>(&band_),
                     reinterpret_cast<HGDIOBJ*>(&picture_)}) {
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

void Win32WindowSystem::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(form_, &ps);
  scene_.model = model_;
  paint_form(dc, ps.rcPaint, scene_);
  EndPaint(form_, &ps);
}

std::vector<AccessibleItem> Win32WindowSystem::accessible_items_now() const {
  if (model_ == nullptr) return {};
  std::wstring picture;
  if (!picture_path_.empty()) {
    const std::string name = icon_accessible_name_utf8(picture_path_);
    picture.resize(name.size());
    picture.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, name.data(), int(name.size()),
                                                   picture.data(), int(picture.size()))));
  }
  return accessible_items(*model_, scene_, children_, picture);
}

// What a client of the form's accessible object reads, kept up to date once one asked.
void Win32WindowSystem::publish_accessible() {
  if (accessibility_.made()) accessibility_.update(accessible_items_now());
}

// Screen readers hear the countdown's new time once: one name change per new caption.
void Win32WindowSystem::countdown_said() {
  const std::vector<AccessibleItem> items = accessible_items_now();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].control != Control::TEXTO5) continue;
    if (items[i].name == countdown_name_) return;
    countdown_name_ = items[i].name;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, form_, OBJID_CLIENT, LONG(i + 1));
    return;
  }
  countdown_name_.clear();
}

LRESULT CALLBACK Win32WindowSystem::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->handle(msg, wp, lp);
}

LRESULT Win32WindowSystem::handle(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == shown_control_message_ && msg != 0 && wp >= 1 && wp <= kControlCount) {
    return describe_control(scene_, Control(wp), *reinterpret_cast<ShownControl*>(lp)) ? 1 : 0;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills what it paints
    case WM_PAINT:
      paint();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // The check box (the buttons draw themselves) on the form's grey.
      const auto c = Control(GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, colour_ref(model_->state(c).fore));
      SetBkMode(dc, TRANSPARENT);
      return LRESULT(design(c).back == kDarkGrey ? band_ : grey_);
    }
    case WM_DRAWITEM:
      scene_.model = model_;
      paint_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp), scene_);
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
    case WM_GETOBJECT:
      // The drawn texts have no windows: the form's own object names them.
      if (LONG(DWORD(lp)) == OBJID_CLIENT) {
        if (const LRESULT r = accessibility_.answer(form_, wp, accessible_items_now())) return r;
      }
      return DefWindowProcW(form_, msg, wp, lp);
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
