#include "dialog/win32/Win32WindowSystem.h"

#include <windows.h>
// commctrl.h needs the types of windows.h first.
#include <commctrl.h>

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "dialog/FormRuntime.h"

namespace zortana::dialog {
namespace {

constexpr char kClassName[] = "ZortanaFZorForm";
constexpr UINT_PTR kTimerId = 1;
constexpr int kDesignDpi = 96;

// Child window identifiers: the control's number.
int child_id(Control c) {
  return int(c);
}

COLORREF colour_ref(Colour c) {
  if ((c & 0x80000000u) != 0) return GetSysColor(int(c & 0xFFu));
  return COLORREF(c & 0x00FFFFFFu);
}

HFONT make_font(const Font& f) {
  const int height = -int(std::lround(f.points * kDesignDpi / 72.0));
  const std::string family(f.family);
  return CreateFontA(height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, family.c_str());
}

// The module that holds this code (the window class and procedure live there).
HINSTANCE own_module() {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&own_module), &module);
  return module;
}

// The access key of a caption: the character after a single '&', upper-cased.
char access_key(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return char(std::toupper(std::uint8_t(caption[i + 1])));
    ++i;  // "&&" is a literal ampersand
  }
  return 0;
}

class Win32WindowSystem final : public WindowSystem {
 public:
  explicit Win32WindowSystem(WindowOptions options) : options_(std::move(options)) {}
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
  HWND child(Control c) const { return children_[index_of(c)]; }
  void place();
  bool load_picture(const std::string& path);
  void draw_button(const DRAWITEMSTRUCT& item);
  bool press_access_key(char key);
  void click(Control c);
  void destroy();

  WindowOptions options_;
  const DialogModel* model_ = nullptr;
  FormEvents* events_ = nullptr;
  HWND form_ = nullptr;
  HWND owner_ = nullptr;
  HWND tooltip_ = nullptr;
  std::array<HWND, kControlCount> children_{};
  HFONT font_ = nullptr, bold_ = nullptr, check_font_ = nullptr;
  HBRUSH grey_ = nullptr, band_ = nullptr;
  HBITMAP picture_ = nullptr;
  bool owner_disabled_ = false;
  bool closed_ = false;
  ModalEnd end_ = ModalEnd::Closed;
};

void register_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = own_module();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  RegisterClassExA(&wc);  // a second opening finds it registered
}

void Win32WindowSystem::open(const DialogModel& model) {
  destroy();
  model_ = &model;
  closed_ = false;
  end_ = ModalEnd::Closed;
  owner_ = GetActiveWindow();
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  register_class();
  font_ = make_font(kUiFont);
  bold_ = make_font(kUiBold);
  check_font_ = make_font(kCheckFont);
  grey_ = CreateSolidBrush(colour_ref(kLightGrey));
  band_ = CreateSolidBrush(colour_ref(kDarkGrey));

  const ControlDesign& d = design(Control::Form);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT r{0, 0, d.width, d.height};
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
  form_ = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, "", style, d.left,
                          d.top, r.right - r.left, r.bottom - r.top, owner_, nullptr, own_module(),
                          nullptr);
  if (form_ == nullptr) return;
  SetWindowLongPtrA(form_, GWLP_USERDATA, LONG_PTR(this));
  SetWindowLongPtrA(form_, GWLP_WNDPROC, LONG_PTR(&Win32WindowSystem::window_proc));
  create_children();
}

void Win32WindowSystem::create_children() {
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_,
                             nullptr, own_module(), nullptr);
  for (const ControlDesign& d : kFormDesign) {
    const char* cls = "STATIC";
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
        cls = "BUTTON";
        style |= BS_OWNERDRAW | WS_TABSTOP;
        break;
      case ControlKind::CheckBox:
        cls = "BUTTON";
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
    }
    HWND h = CreateWindowExA(0, cls, "", style, d.left, d.top, d.width, d.height, form_,
                             reinterpret_cast<HMENU>(INT_PTR(child_id(d.control))), own_module(),
                             nullptr);
    children_[index_of(d.control)] = h;
    HFONT f = d.font.bold ? (d.kind == ControlKind::CheckBox ? check_font_ : bold_) : font_;
    SendMessageA(h, WM_SETFONT, WPARAM(f), FALSE);
    if (d.kind == ControlKind::PushButton || d.kind == ControlKind::CheckBox) {
      TOOLINFOA ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = form_;
      ti.uId = UINT_PTR(h);
      ti.lpszText = const_cast<LPSTR>("");
      SendMessageA(tooltip_, TTM_ADDTOOLA, 0, LPARAM(&ti));
    }
  }
  if (!design(Control::IMAGEN1).picture.empty())
    load_picture(std::string(design(Control::IMAGEN1).picture));
}

// A relative path as Windows resolves it (the current directory), then against the
// image base; false when the bitmap is found nowhere.
bool Win32WindowSystem::load_picture(const std::string& path) {
  auto load = [](const std::string& p) {
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, p.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  };
  HBITMAP bitmap = load(path);
  if (bitmap == nullptr && !options_.image_base.empty()) bitmap = load(options_.image_base + path);
  if (bitmap == nullptr) return false;
  HWND image = child(Control::IMAGEN1);
  SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
  const ControlDesign& d = design(Control::IMAGEN1);
  SetWindowPos(image, nullptr, d.left, d.top, d.width, d.height, SWP_NOZORDER | SWP_NOACTIVATE);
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
      SetWindowTextA(h, s.caption.c_str());  // Windows-1252 bytes, as they are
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
      if (IsWindowVisible(form_)) SetFocus(h);  // otherwise run() gives the model's focus
      break;
    case Operation::TipText: {
      TOOLINFOA ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND;
      ti.hwnd = form_;
      ti.uId = UINT_PTR(h);
      ti.lpszText = const_cast<LPSTR>(s.tip.c_str());
      SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, LPARAM(&ti));
      break;
    }
    case Operation::TimerEnabled:
      if (s.timer_enabled) {
        SetTimer(form_, kTimerId, UINT(design(Control::TIMER).interval_ms), nullptr);
      } else {
        KillTimer(form_, kTimerId);
      }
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
      SendMessageA(h, BM_SETCHECK, s.check != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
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

void Win32WindowSystem::place() {
  RECT window{};
  GetWindowRect(form_, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const FormPlacement& p = model_->placement();
  const ControlDesign& d = design(Control::Form);
  int x = d.left, y = d.top;
  RECT area = work;
  switch (p.start_position.value_or(0)) {
    case 1:
      if (owner_ != nullptr) GetWindowRect(owner_, &area);
      x = (area.left + area.right - w) / 2;
      y = (area.top + area.bottom - h) / 2;
      break;
    case 2:
      x = (work.left + work.right - w) / 2;
      y = (work.top + work.bottom - h) / 2;
      break;
    case 3:
      x = work.left;
      y = work.top;
      break;
    case 4:
      x = p.left;
      y = p.top;
      break;
    default:
      break;
  }
  SetWindowPos(form_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ModalEnd Win32WindowSystem::run(FormEvents& events) {
  if (form_ == nullptr) return ModalEnd::Closed;
  if (closed_) return ModalEnd::Deactivated;
  events_ = &events;
  if (owner_ != nullptr && IsWindowEnabled(owner_)) {
    EnableWindow(owner_, FALSE);
    owner_disabled_ = true;
  }
  ShowWindow(form_, SW_SHOW);
  SetForegroundWindow(form_);
  const auto focus = model_->focus();
  if (focus && model_->state(*focus).visible) SetFocus(child(*focus));
  UpdateWindow(form_);
  MSG msg;
  while (!closed_) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));  // the host's loop must see it too
      end_ = ModalEnd::Closed;
      break;
    }
    if (got < 0) break;
    const bool ours = msg.hwnd == form_ || IsChild(form_, msg.hwnd);
    if (ours && (msg.message == WM_SYSCHAR || msg.message == WM_CHAR) &&
        press_access_key(char(msg.wParam))) {
      continue;
    }
    if (ours && IsDialogMessageA(form_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  events_ = nullptr;
  const ModalEnd end = end_;
  destroy();
  return end;
}

void Win32WindowSystem::close() {
  closed_ = true;
  end_ = ModalEnd::Deactivated;
  if (form_ != nullptr) KillTimer(form_, kTimerId);
}

void Win32WindowSystem::destroy() {
  if (owner_disabled_) {
    EnableWindow(owner_, TRUE);  // before the dialog goes, so the host is activated again
    owner_disabled_ = false;
  }
  if (form_ != nullptr) {
    KillTimer(form_, kTimerId);
    SetWindowLongPtrA(form_, GWLP_USERDATA, 0);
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
}

// A button or the check box whose caption has this access key, pressed as by a click.
bool Win32WindowSystem::press_access_key(char key) {
  const char wanted = char(std::toupper(std::uint8_t(key)));
  for (Control c : {Control::BT1, Control::BT2, Control::BT3, Control::CHECK1}) {
    const ControlState& s = model_->state(c);
    if (!s.visible || access_key(s.caption) != wanted) continue;
    if (c == Control::CHECK1) {
      SetFocus(child(c));
      SendMessageA(child(c), BM_CLICK, 0, 0);
    } else {
      click(c);
    }
    return true;
  }
  return false;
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
  char text[256];
  GetWindowTextA(item.hwndItem, text, int(sizeof text));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour_ref(d.fore));
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if ((item.itemState & ODS_FOCUS) != 0) {
    InflateRect(&r, -4, -4);
    DrawFocusRect(dc, &r);
  }
}

LRESULT CALLBACK Win32WindowSystem::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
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
      if (id == IDCANCEL) {
        PostMessageA(form_, WM_CLOSE, 0, 0);
      } else if (id == IDOK) {
        const int focused = GetDlgCtrlID(GetFocus());
        if (focused >= child_id(Control::BT1) && focused <= child_id(Control::BT3))
          click(Control(focused));
      } else if (HIWORD(wp) == BN_CLICKED && id == child_id(Control::CHECK1)) {
        const LRESULT state = SendMessageA(child(Control::CHECK1), BM_GETCHECK, 0, 0);
        if (events_ != nullptr) events_->check_changed(state == BST_CHECKED ? 1 : 0);
      } else if (HIWORD(wp) == BN_CLICKED && id >= child_id(Control::BT1) &&
                 id <= child_id(Control::BT3)) {
        click(Control(id));
      }
      return 0;
    }
    case WM_TIMER:
      if (wp == kTimerId && events_ != nullptr && !closed_) {
        events_->deliver(control_id(Control::TIMER), kEventTick);
      }
      return 0;
    case WM_CLOSE:
      if (!closed_) {
        closed_ = true;
        end_ = ModalEnd::Closed;
      }
      return 0;
    default:
      return DefWindowProcA(form_, msg, wp, lp);
  }
}

}  // namespace

std::unique_ptr<WindowSystem> make_win32_window_system(const WindowOptions& options) {
  return std::make_unique<Win32WindowSystem>(options);
}

void unregister_window_class() {
  UnregisterClassA(kClassName, own_module());
}

}  // namespace zortana::dialog
