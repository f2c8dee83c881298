#pragma once
// How assistive technology sees the form: the window as a dialog, modal while it is,
// whose children are only the controls that show something (no blank lines, no band, no
// neutral picture), in reading order (dialog/ReadingOrder.h); and the countdown box as a
// label that says the time left ("quedan 9 segundos") and changes its name once a tick.
// The other controls keep Qt's own accessibility (names without '&', Alt+letter keys).

#include <QLabel>
#include <QString>
#include <QWidget>

namespace zortana::dialog {

// Each once per widget, right after it is made.
void present_as_dialog(QWidget* form);
void present_as_countdown(QLabel* countdown);

// Shows the caption in the countdown box and tells assistive technology the new time
// left in one event (a value interface would bring Increase and Decrease actions that
// could not be honoured, so the time left travels as the box's name).
void set_countdown_caption(QLabel* countdown, const QString& caption);

}  // namespace zortana::dialog
