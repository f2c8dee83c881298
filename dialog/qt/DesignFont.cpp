#include "dialog/qt/DesignFont.h"

#include <QFontMetrics>
#include <cmath>

#include "dialog/DesignFaces.h"

namespace zortana::dialog {
namespace {

QFont unstretched(const Font& f) {
  QFont font;
  font.setFamilies(design_families());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(static_cast<int>(std::lround(f.points * 96.0 / 72.0)));
  font.setBold(f.bold);
  return font;
}

// The reference line's advance in the regular design font at a stretch.
class QtStretchMeasure final : public StretchMeasure {
 public:
  int width(int stretch) const override {
    QFont font = unstretched(kUiFont);
    if (stretch != 100) font.setStretch(stretch);
    return QFontMetrics(font).horizontalAdvance(reference_line());
  }
};

}  // namespace

const QStringList& design_families() {
  static const QStringList families = [] {
    QStringList out;
    for (const std::string_view face : kDesignFaces) {
      out << QString::fromLatin1(face.data(), qsizetype(face.size()));
    }
    return out;
  }();
  return families;
}

QString reference_line() {
  return QString::fromUcs4(kReferenceLine.data(), qsizetype(kReferenceLine.size()));
}

int design_stretch() {
  static const int stretch = design_stretch(design(Control::TEXTO2).width, QtStretchMeasure());
  return stretch;
}

QFont design_font(const Font& f) {
  QFont font = unstretched(f);
  if (design_stretch() != 100) font.setStretch(design_stretch());
  return font;
}

}  // namespace zortana::dialog
