#pragma once
// The window of one opening: the form's controls as Qt widgets, built from the design
// table and changed by the operations. It knows nothing of deliveries: what the user
// does reaches its owner through the handlers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "dialog/DialogModel.h"
#include "dialog/OperationRecord.h"

class QStyle;

namespace zortana::dialog {

struct WindowHandlers {
  std::function<void(Control)> clicked;             // a button was pressed
  std::function<void(std::int16_t)> check_changed;  // the user ticked or cleared CHECK1
  std::function<void()> closed_by_user;             // title bar close or Escape
};

class DialogWindow {
 public:
  DialogWindow(const DialogModel& model, std::filesystem::path image_base, WindowHandlers handlers);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Shows the operation's effect; false when it cannot (an unreadable picture file).
  // TimerEnabled and SoundAlert belong to the window system, not to the window.
  bool apply(const OperationRecord& op, const DialogModel& model);
  // Places and shows the window with the keyboard focus where the model has it.
  void show(const DialogModel& model);
  // Makes the window, before it is shown, modal to the application and kept above its
  // active window (a host application's own window), if it has one.
  void be_modal_to_active_window();
  void hide();

 private:
  class Form;
  std::unique_ptr<QStyle> style_;  // before the form: its widgets draw with it to the end
  std::unique_ptr<Form> form_;
};

}  // namespace zortana::dialog
