#include "dialog/qt/DesignFont.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace zortana::dialog {
namespace {

// Below this a condensed sans-serif stops looking like the design's face: a line that
// still does not fit is shrunk on its own (TextFit.h).
constexpr int kNarrowestStretch = 80;

QFont unstretched(const Font& f) {
  QFont font;
  font.setFamilies(design_families());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(std::lround(f.points * 96.0 / 72.0)));
  font.setBold(f.bold);
  return font;
}

int measure_stretch() {
  QFont font = unstretched(kUiFont);
  const int box = design(Control::TEXTO2).width;
  const QString line = reference_line();
  const int natural = QFontMetrics(font).horizontalAdvance(line);
  if (natural <= box) return 100;
  // Advances are rounded per glyph: start from the proportion and step down until it fits.
  int stretch = std::clamp(box * 100 / natural, kNarrowestStretch, 100);
  for (; stretch > kNarrowestStretch; --stretch) {
    font.setStretch(stretch);
    if (QFontMetrics(font).horizontalAdvance(line) <= box) break;
  }
  return stretch;
}

}  // namespace

// "Segoe UI" first and its metric twin; where both are missing, the closest humanist
// sans-serif families, then the common ones.
const QStringList& design_families() {
  static const QStringList families{"Segoe UI",  "Selawik",         "Open Sans",
                                    "Noto Sans", "Liberation Sans", "DejaVu Sans"};
  return families;
}

QString reference_line() {
  return QStringLiteral("Nombre: María Gómez Muñoz. DNI: 12345678-Z, Madrid");
}

int design_stretch() {
  static const int stretch = measure_stretch();
  return stretch;
}

QFont design_font(const Font& f) {
  QFont font = unstretched(f);
  if (design_stretch() != 100) font.setStretch(design_stretch());
  return font;
}

}  // namespace zortana::dialog
