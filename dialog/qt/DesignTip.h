#pragma once
// A control's tooltip in the design's tip colours: Qt's one tip window otherwise takes
// the desktop's tip palette, dark on a dark desktop.

#include <QHelpEvent>
#include <QWidget>

namespace zortana::dialog {

// Shows the widget's tooltip where the help event asks, or hides any tip when it has
// none (the event is then ignored, as Qt's own handling does).
void show_design_tip(QWidget& w, QHelpEvent& e);

}  // namespace zortana::dialog
