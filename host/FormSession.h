#pragma once
// One form object's dialog: the form runtime over the module's event entry and a
// window made anew for every modal run. Shared by the COM form object on Windows
// and its vtable twin elsewhere.
//
// Threads: the dialog runs on the thread that calls do_modal, and one modal run is open
// per process at a time. Calls that reach a form from another thread while it runs
// there are answered false at once and never touch it.

#include <atomic>
#include <memory>
#include <string>

#include "dialog/FormRuntime.h"
#include "dialog/WindowSystem.h"
#include "host/ModuleHost.h"
#include "runtime/Lock.h"

namespace zortana::runtime {

class FormSession {
 public:
  FormSession(InstanceHandle module, dialog::EntryPoint entry) : module_(module), form_(entry) {}

  // Opens the form modally on the calling thread (the host's user-interface thread).
  // True when the dialog closed itself (button or countdown); false when the user
  // closed the window, the events ran out, or a modal run is open already in this
  // process. False with no window made when the exchange record is not shared as 575
  // bytes or when no window system may be used (host/ModuleWindow.h). Why goes to
  // *refusal when given and the record is missing, else as host/ModalRefusal.h says.
  bool do_modal(std::string* refusal = nullptr);
  // Closes an open form as the dialog's own Deactivate does; false when not open.
  bool deactivate();
  bool is_open();
  // Whether a modal run is open anywhere in the process (it may end at any moment).
  static bool any_open();

  bool enabled() const { return enabled_.load(); }
  void set_enabled(bool on) { enabled_.store(on); }

 private:
  // Runs `use` on the form unless a modal run on another thread owns it (then false).
  template <typename Use>
  bool with_form(Use use);
  // Deactivates the form as the dialog's own Deactivate does; its status (0 carried out).
  std::int32_t close_form();

  InstanceHandle module_;
  dialog::FormRuntime form_;
  std::unique_ptr<dialog::WindowSystem> window_;
  std::atomic<bool> enabled_{true};
  // The thread of the modal run in progress (see this_thread_mark), or null.
  std::atomic<const void*> runner_{nullptr};
  // Held while a run starts or ends, and by a call from outside a run while it uses the
  // form, so the form has one user at a time.
  Lock lock_;
};

}  // namespace zortana::runtime
