#pragma once
// Draws the dialog model in the terminal: the frame with the caption in its title, the
// band with line 1, the message lines, the icon marker, the buttons, the check box,
// the countdown and a status line with the focused control's tip.

#include <optional>

#include "dialog/DialogModel.h"
#include "dialog/tty/TerminalSession.h"

namespace zortana::dialog::tty {

class FormPainter {
 public:
  // Sets up the colour pairs of a session (nothing on a terminal without colour).
  explicit FormPainter(const TerminalSession& session);

  // Whether the dialog fits into the terminal as it is now.
  bool fits() const;
  // Draws the whole screen anew: the dialog where its placement puts it (WindowPlacement.h,
  // the terminal as the screen), or a note that the terminal is too small. The cursor rests on the
  // focused control.
  void paint(const DialogModel& model, std::optional<Control> focus) const;
  // The visible button or check box drawn at a screen cell, if any.
  std::optional<Control> control_at(const DialogModel& model, int row, int column) const;

 private:
  void paint_too_small() const;

  const TerminalSession& session_;
};

}  // namespace zortana::dialog::tty
