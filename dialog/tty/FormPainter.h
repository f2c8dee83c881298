#pragma once
// Draws the dialog model in the terminal: the frame with the caption in its title, the
// band with line 1, the message lines, the icon marker, the buttons, the check box,
// the countdown and a status line with the focused control's tip; in a smaller terminal
// the compact form of the same parts.

#include <optional>

#include "dialog/DialogModel.h"
#include "dialog/tty/CompactLayout.h"
#include "dialog/tty/TerminalSession.h"

namespace zortana::dialog::tty {

class FormPainter {
 public:
  // Sets up the colour pairs of a session (nothing on a terminal without colour).
  explicit FormPainter(const TerminalSession& session);

  // Whether the dialog can be seen and answered in the terminal as it is now: the full
  // form, or below its size the compact form (CompactLayout.h).
  bool shown(const DialogModel& model) const;
  // Draws the whole screen anew: the dialog where its placement puts it (WindowPlacement.h,
  // the terminal as the screen), in full or compact, or a notice that the terminal is too
  // small, in the dialog's language. The cursor rests on the focused control.
  void paint(const DialogModel& model, std::optional<Control> focus) const;
  // The visible button or check box drawn at a screen cell, if any.
  std::optional<Control> control_at(const DialogModel& model, int row, int column) const;

 private:
  bool full() const;
  std::optional<CompactLayout> compact(const DialogModel& model) const;
  void paint_too_small(const DialogModel& model) const;

  const TerminalSession& session_;
};

}  // namespace zortana::dialog::tty
