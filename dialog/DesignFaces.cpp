#include "dialog/DesignFaces.h"

#include <algorithm>

namespace zortana::dialog {

int design_stretch(int box, const StretchMeasure& measure) {
  const int natural = measure.width(100);
  if (natural <= box) return 100;
  // Advances are rounded per glyph: start from the proportion and step down until it fits.
  int stretch = std::clamp(box * 100 / natural, kNarrowestStretch, 100);
  for (; stretch > kNarrowestStretch; --stretch) {
    if (measure.width(stretch) <= box) break;
  }
  return stretch;
}

}  // namespace zortana::dialog
