#pragma once
// How assistive technology sees the form: the window as a dialog whose children are
// only the controls that show something (no blank lines, no band, no empty picture),
// and the countdown box as a timer whose value is a sentence ("quedan 9 segundos").
// The other controls keep Qt's own accessibility (names without '&', Alt+letter keys).

#include <QLabel>
#include <QWidget>

namespace zortana::dialog {

// Each once per widget, right after it is made.
void present_as_dialog(QWidget* form);
void present_as_countdown(QLabel* countdown);

// Tells assistive technology the countdown's new value; call after each new caption.
void countdown_changed(QLabel* countdown);

}  // namespace zortana::dialog
