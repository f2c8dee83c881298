/*
 * Answers accessibility clients about the form through one COM object, in which number 0 is the
 * form and its items count from 1. An item with a window of its own is passed on to that window's
 * standard accessible object; a drawn item is answered from its stored name, role and box.
 * look_up() copies what a call needs under the lock, so the standard objects are asked without it.
 * FormAccessibility creates the object on the first answer(), replaces its items on later ones and
 * cuts it off in detach(), after which look-ups fail with CO_E_OBJNOTCONNECTED.
 */
#include "dialog/win32/AccessibleForm.h"

#include <utility>

#include "dialog/win32/OleLibraries.h"

namespace zortana::dialog {

// COM interfaces have no virtual destructor: the object is deleted by its own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class AccessibleForm final : public IAccessible {
 public:
  AccessibleForm(const OleLibraries& ole, HWND form, std::vector<AccessibleItem> items)
      : ole_(ole), form_(form), items_(std::move(items)) {}
  AccessibleForm(const AccessibleForm&) = delete;
  AccessibleForm& operator=(const AccessibleForm&) = delete;

  // Swaps the whole list under the lock; a call that has already made its look-up finishes with
  // its own copy of the old item.
  void update(std::vector<AccessibleItem> items) {
    Held held(lock_);
    items_ = std::move(items);
  }
  // Clients may hold references longer than the window lives, so the object is emptied here rather
  // than deleted. The null form_ is what later calls test.
  void detach() {
    Held held(lock_);
    form_ = nullptr;
    items_.clear();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three
    // and the object keeps a single COM identity.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
        riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ no longer exists after the delete.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return ULONG(left);
  }

  // IDispatch: no type information; clients call through the vtable.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // The parent is the standard object for the form's whole window, frame included, while this
    // object stands for what is inside it.
    const HWND form = window();
    if (form == nullptr) return CO_E_OBJNOTCONNECTED;
    return ole_.accessible_object_from_window(form, DWORD(OBJID_WINDOW), __uuidof(IDispatch),
                                              reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (count == nullptr) return E_POINTER;
    Held held(lock_);
    if (form_ == nullptr) return CO_E_OBJNOTCONNECTED;
    *count = long(items_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, false); hr != S_OK) return hr;
    // S_FALSE with a null object tells the client to keep asking this object, using the child's
    // number.
    if (item.window == nullptr) return S_FALSE;  // a simple element of this object
    return object_of(item.window, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    if (item.self) {
      // Up to 255 characters of the title fit; a longer one is cut. The lock is already released
      // here, which matters because reading the title can send a message to the form's thread.
      wchar_t title[256] = {};
      GetWindowTextW(item.form, title, int(std::size(title)));
      return text_out(title, out);
    }
    if (item.window != nullptr) {
      return ask_window(item.window, [&](IAccessible* a) { return a->get_accName(self(), out); });
    }
    return text_out(item.name.c_str(), out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return no_text(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return no_text(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    // The result is made a valid empty VARIANT before anything can fail, so a client may clear it
    // whatever is returned.
    out->vt = VT_EMPTY;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    if (item.window != nullptr) {
      return ask_window(item.window, [&](IAccessible* a) { return a->get_accRole(self(), out); });
    }
    out->vt = VT_I4;
    out->lVal = item.self ? ROLE_SYSTEM_DIALOG : item.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    if (item.window != nullptr) {
      return ask_window(item.window, [&](IAccessible* a) { return a->get_accState(self(), out); });
    }
    out->vt = VT_I4;
    // The form reports only whether it is visible. A drawn item is plain read-only content, with
    // no focusable or pressed state.
    out->lVal = item.self ? (IsWindowVisible(item.form) != FALSE ? 0 : STATE_SYSTEM_INVISIBLE)
                          : STATE_SYSTEM_READONLY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
    return no_text(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    // The topic pointer may be null, unlike the file pointer, which no_text() insists on.
    if (topic != nullptr) *topic = 0;
    return no_text(child, file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    if (item.window == nullptr) return S_FALSE;
    return ask_window(item.window,
                      [&](IAccessible* a) { return a->get_accKeyboardShortcut(self(), out); });
  }
  // The focused child window, as its own object.
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    const HWND form = window();
    if (form == nullptr) return CO_E_OBJNOTCONNECTED;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focus is asked of the thread that owns the form, since this call may run on another
    // thread, where GetFocus() would not see it.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) == FALSE) return S_FALSE;
    if (info.hwndFocus == form) {
      out->vt = VT_I4;
      out->lVal = CHILDID_SELF;
      return S_OK;
    }
    // Only a direct child counts: focus in another window, or in a window nested deeper, is
    // reported as no focus here.
    if (info.hwndFocus == nullptr || GetParent(info.hwndFocus) != form) return S_FALSE;
    IDispatch* focus = nullptr;
    if (const HRESULT hr = object_of(info.hwndFocus, &focus); FAILED(hr)) return hr;
    out->vt = VT_DISPATCH;
    // The reference that object_of() obtained passes to the client, which releases it with the
    // VARIANT.
    out->pdispVal = focus;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    return window() == nullptr ? CO_E_OBJNOTCONNECTED : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    if (item.window == nullptr) return S_FALSE;
    return ask_window(item.window,
                      [&](IAccessible* a) { return a->get_accDefaultAction(self(), out); });
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT child) override {
    Lookup item;
    // The child is still checked, so a bad number or a closed form gets its own error rather than
    // the general refusal.
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    return DISP_E_MEMBERNOTFOUND;
  }
  // In screen pixels.
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
      return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    // A drawn item's box is in client coordinates and is mapped to the screen below. With the
    // client area at (100, 50), a box from (10, 20) to (60, 40) gives left 110, top 70, width 50
    // and height 20. A child window's rectangle is in screen coordinates already.
    RECT r = item.box;
    if (item.window != nullptr) {
      if (GetWindowRect(item.window, &r) == FALSE) return E_FAIL;
    } else {
      if (item.self && GetClientRect(item.form, &r) == FALSE) return E_FAIL;
      if (MapWindowPoints(item.form, nullptr, reinterpret_cast<POINT*>(&r), 2) == 0 &&
          GetLastError() != ERROR_SUCCESS) {
        return E_FAIL;
      }
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    // Zero means no target: a direction not handled below leaves it so, and the range check then
    // answers S_FALSE.
    long to = 0;
    HWND child = nullptr;
    {
      Held held(lock_);
      if (form_ == nullptr) return CO_E_OBJNOTCONNECTED;
      if (start.vt != VT_I4 || start.lVal < 0 || start.lVal > long(items_.size())) {
        return E_INVALIDARG;
      }
      const long n = long(items_.size());
      // First and last child make sense only from the form, next and previous only from an item.
      if (start.lVal == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD) to = 1;
        if (direction == NAVDIR_LASTCHILD) to = n;
      } else if (direction == NAVDIR_NEXT) {
        to = start.lVal + 1;
      } else if (direction == NAVDIR_PREVIOUS) {
        to = start.lVal - 1;
      }
      // With three items, next from 3 gives 4 and previous from 1 gives 0, and both end here;
      // there is no wrapping round. An empty list gives 0 or 1 against n = 0 and ends here too.
      if (to < 1 || to > n) return S_FALSE;
      child = items_[std::size_t(to - 1)].window;
    }
    return item_variant(to, child, out);
  }
  // The child at a point of the screen: a child window as its own object, a drawn item
  // by its number, or the form itself.
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
    if (out == nullptr) return E_POINTER;
    out->vt = VT_EMPTY;
    long hit = CHILDID_SELF;
    HWND child = nullptr;
    {
      Held held(lock_);
      if (form_ == nullptr) return CO_E_OBJNOTCONNECTED;
      POINT p{x, y};
      RECT client{};
      GetClientRect(form_, &client);
      if (ScreenToClient(form_, &p) == FALSE || PtInRect(&client, p) == FALSE) return S_FALSE;
      // The first item in list order that holds the point wins, so where boxes overlap the order
      // decides. The loop stops as soon as hit is no longer the form.
      for (std::size_t i = 0; i < items_.size() && hit == CHILDID_SELF; ++i) {
        RECT box = items_[i].box;
        if (items_[i].window != nullptr) {
          // A child window is measured afresh and brought into client coordinates, to be compared
          // with the same point as the drawn boxes.
          GetWindowRect(items_[i].window, &box);
          MapWindowPoints(nullptr, form_, reinterpret_cast<POINT*>(&box), 2);
        }
        if (PtInRect(&box, p) != FALSE) {
          hit = long(i) + 1;
          child = items_[i].window;
        }
      }
    }
    return item_variant(hit, child, out);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    // Drawn items and the form itself have nothing to press; only a child window can act.
    if (item.window == nullptr) return DISP_E_MEMBERNOTFOUND;
    return ask_window(item.window, [&](IAccessible* a) { return a->accDoDefaultAction(self()); });
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~AccessibleForm() = default;  // by Release only

  // Holds the lock for a scope, early returns included. An SRW lock is not recursive, so window()
  // and look_up() must not be called while one of these is alive.
  class Held {
   public:
    explicit Held(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Held() { ReleaseSRWLockExclusive(&lock_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    SRWLOCK& lock_;
  };

  // A copy of what one call needs, taken under the lock.
  struct Lookup {
    bool self = false;
    HWND form = nullptr;
    HWND window = nullptr;
    LONG role = 0;
    std::wstring name;
    RECT box{};
  };

  // Used when asking a child window's standard object: item 3 here is number 0, the object itself,
  // over there.
  static VARIANT self() {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
  }

  HWND window() {
    Held held(lock_);
    return form_;
  }

  // S_OK with the item `child` names; CHILDID_SELF only when `self_too`.
  HRESULT look_up(const VARIANT& child, Lookup& out, bool self_too) {
    Held held(lock_);
    if (form_ == nullptr) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    out.form = form_;
    if (child.lVal == CHILDID_SELF) {
      if (!self_too) return E_INVALIDARG;
      out.self = true;
      return S_OK;
    }
    if (child.lVal < 1 || child.lVal > long(items_.size())) return E_INVALIDARG;
    // Numbers start at 1 and the vector at 0: child 3 is items_[2].
    const AccessibleItem& item = items_[std::size_t(child.lVal - 1)];
    out.window = item.window;
    out.role = item.role;
    out.name = item.name;
    out.box = item.box;
    return S_OK;
  }

  // Child number `n` as a navigation or a hit test gives it: a child window as its own
  // object. Made outside the lock, since a standard object may ask its window.
  HRESULT item_variant(long n, HWND child, VARIANT* out) const {
    if (child != nullptr) {
      IDispatch* object = nullptr;
      // If the standard object cannot be made, the child is still reported by its number, which
      // the client can use with this object.
      if (SUCCEEDED(object_of(child, &object)) && object != nullptr) {
        out->vt = VT_DISPATCH;
        out->pdispVal = object;
        return S_OK;
      }
    }
    out->vt = VT_I4;
    out->lVal = n;
    return S_OK;
  }

  HRESULT object_of(HWND child, IDispatch** out) const {
    return ole_.create_std_accessible_object(child, OBJID_CLIENT, __uuidof(IDispatch),
                                             reinterpret_cast<void**>(out));
  }

  // Runs `ask` on the child window's standard object and returns its answer. The pointer is
  // released right afterwards, so `ask` must not keep it.
  template <typename Ask>
  HRESULT ask_window(HWND child, Ask ask) const {
    IAccessible* object = nullptr;
    const HRESULT hr = ole_.create_std_accessible_object(child, OBJID_CLIENT, __uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&object));
    if (FAILED(hr) || object == nullptr) return FAILED(hr) ? hr : E_FAIL;
    const HRESULT answered = ask(object);
    object->Release();
    return answered;
  }

  HRESULT text_out(const wchar_t* text, BSTR* out) const {
    *out = ole_.sys_alloc_string(text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  // For properties the form does not have: S_FALSE for a valid child, an error for a bad one, so
  // clients can tell the two apart.
  HRESULT no_text(const VARIANT& child, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    Lookup item;
    if (const HRESULT hr = look_up(child, item, true); hr != S_OK) return hr;
    return S_FALSE;
  }

  // Held by reference, so the libraries must outlive the last client reference to this object.
  const OleLibraries& ole_;
  // The first reference belongs to FormAccessibility, which gives it up in detach().
  LONG refs_ = 1;
  SRWLOCK lock_ = SRWLOCK_INIT;
  HWND form_;  // null once the window is gone
  // The position sets the child number, so an update that reorders the items changes what a number
  // held by a client means.
  std::vector<AccessibleItem> items_;
};
#pragma GCC diagnostic pop

LRESULT FormAccessibility::answer(HWND form, WPARAM wp, std::vector<AccessibleItem> items) {
  const OleLibraries* ole = ole_libraries();
  if (ole == nullptr) return 0;
  if (object_ == nullptr) {
    // The object is handed over by COM's marshalling, which needs COM on this thread: a
    // host that started it keeps its apartment; otherwise it lasts while the window does.
    const HRESULT started = ole->co_initialize_ex(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, for COM already started in the same mode, also counts as success and must be
    // balanced by an uninitialize. A failure, such as a thread in another apartment mode, must not
    // be.
    com_started_ = SUCCEEDED(started);
    object_ = new AccessibleForm(*ole, form, std::move(items));
  } else {
    object_->update(std::move(items));
  }
  const LRESULT result = ole->lresult_from_object(__uuidof(IAccessible), wp, object_);
  // A failure code is an HRESULT and not an object handle, so it becomes 0, the same answer as
  // without the libraries.
  return FAILED(HRESULT(result)) ? 0 : result;
}

void FormAccessibility::update(std::vector<AccessibleItem> items) {
  if (object_ != nullptr) object_->update(std::move(items));
}

void FormAccessibility::detach() {
  if (object_ == nullptr) return;
  const OleLibraries* ole = ole_libraries();
  // The order matters: the object is emptied first so that no new call reaches the window, then
  // proxies are cut and our reference dropped, and COM is shut down last because the disconnection
  // still needs it.
  object_->detach();
  ole->co_disconnect_object(object_, 0);  // clients elsewhere hold proxies: cut them off
  object_->Release();
  // With both members reset, a second detach() does nothing and a later answer() builds a new
  // object.
  object_ = nullptr;
  if (com_started_) ole->co_uninitialize();
  com_started_ = false;
}

}  // namespace zortana::dialog
