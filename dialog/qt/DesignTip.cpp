#include "dialog/qt/DesignTip.h"

#include <QApplication>
#include <QToolTip>

#include "dialog/qt/DesignPalette.h"

namespace zortana::dialog {

void show_design_tip(QWidget& w, QHelpEvent& e) {
  if (w.toolTip().isEmpty()) {
    QToolTip::hideText();
    e.ignore();
    return;
  }
  QToolTip::showText(e.globalPos(), w.toolTip(), &w, {}, w.toolTipDuration());
  // Qt names its tip window; it is painted later, from the event loop, so the palette
  // set here is the one it is first drawn with.
  const QPalette palette = design_palette();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible()) {
      top->setPalette(palette);
    }
  }
}

}  // namespace zortana::dialog
