#pragma once
// One form object's dialog: the form runtime over the module's event entry and a
// window made anew for every modal run. Shared by the COM form object on Windows
// and its vtable twin elsewhere.

#include <memory>

#include "dialog/FormRuntime.h"
#include "dialog/WindowSystem.h"
#include "runtime/ModuleHost.h"

namespace zortana::runtime {

// Makes the window of one modal run for a form of the given module.
std::unique_ptr<dialog::WindowSystem> make_module_window(InstanceHandle module);

class FormSession {
 public:
  FormSession(InstanceHandle module, dialog::EntryPoint entry) : module_(module), form_(entry) {}

  // Opens the form modally. True when the dialog closed itself (button or countdown);
  // false when the user closed the window, the events ran out, or it was open already.
  bool do_modal();
  // Closes an open form as the dialog's own Deactivate does; false when not open.
  bool deactivate();
  bool is_open() const { return form_.is_open(); }

  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }

 private:
  InstanceHandle module_;
  dialog::FormRuntime form_;
  std::unique_ptr<dialog::WindowSystem> window_;
  bool enabled_ = true;
  bool running_ = false;
};

}  // namespace zortana::runtime
