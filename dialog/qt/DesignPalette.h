#pragma once
// The colours the form is drawn in, whatever the desktop's palette or style: the design's
// own colours, and for its system colours the light desktop it was drawn on. A dark
// desktop palette would otherwise put white text on the form's fixed light grey.

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <memory>

#include "dialog/FormDesign.h"

namespace zortana::dialog {

// The light desktop's palette, every role of every group set, so that no palette of the
// application or desktop shows through.
QPalette design_palette();

// 0x00BBGGRR, or a system colour of the light desktop when the top bit is set.
QColor design_colour(Colour c);

// The one style the controls are drawn with, whatever style the desktop chose.
std::unique_ptr<QStyle> make_design_style();

}  // namespace zortana::dialog
