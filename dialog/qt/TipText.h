#pragma once
// The tooltip of a control as plain text: its record tip, after the whole caption when
// the control had to cut it. Qt's tooltip shows on one line, unwrapped, any text that does
// not look like markup; tooltip_text() keeps it so, and breaks it at spaces only where a
// line would be wider than the screen.

#include <QFont>
#include <QString>

#include "dialog/TextFit.h"

namespace zortana::dialog {

// What the tip says, as a screen reader should read it (dialog/ControlTip.h): the whole
// caption (access key marks dropped from a button's or check box's) when `cut`, then the
// record tip; no markup, no invisible marks.
QString plain_tip(const QString& caption, bool cut, const QString& tip,
                  Marks marks = Marks::AccessKeys);

// `plain` as given to QWidget::setToolTip: lines wider than `screen_width` in `font`
// broken at spaces, and a word joiner (U+2060) after every "<" and "&" so that Qt never
// takes it for rich text.
QString tooltip_text(const QString& plain, const QFont& font, int screen_width);

}  // namespace zortana::dialog
