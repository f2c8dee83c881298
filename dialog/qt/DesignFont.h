#pragma once
// The design's fonts as this desktop can show them, by the shared choice
// (dialog/DesignFaces.h): the design's face where it is installed, else the closest
// sans-serif at the design size, narrowed (QFont stretch) just enough that a realistic
// full-length message line fits the narrowest message box.

#include <QFont>
#include <QStringList>

#include "dialog/FormDesign.h"

namespace zortana::dialog {

// The shared faces, best first; fontconfig's sans-serif after them.
const QStringList& design_families();

// The shared reference line the narrowing is measured on.
QString reference_line();

// The stretch (percent) the families get, 100 where the reference line fits as it is.
// Measured once, on the regular design font against the narrowest message box.
int design_stretch();

// The design font in pixels at 96 dots per inch, with the design stretch.
QFont design_font(const Font& f);

}  // namespace zortana::dialog
