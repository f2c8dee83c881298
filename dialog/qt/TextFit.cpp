/*
 * Fits a caption into a width, measuring only when no kept fit matches. On a miss the text goes as
 * UTF-32 to the other fit_line overload, which gets its widths from QtMeasure; the result becomes
 * a QFont and QString again and is kept for the next call.
 */
#include "dialog/qt/TextFit.h"

#include <QFontMetrics>

#include "dialog/qt/FitCache.h"

namespace zortana::dialog {
namespace {

QString from_u32(std::u32string_view text) {
  return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Widths as Qt draws the line in the font at another pixel size.
class QtMeasure final : public LineMeasure {
 public:
  QtMeasure(const QFont& font, int flags) : font_(font), flags_(flags) {}
  int width(std::u32string_view line, int pixels) const override {
    // Resizes a copy, so font_ keeps its own size for the next call.
    QFont sized = font_;
    if (sized.pixelSize() != pixels) sized.setPixelSize(pixels);
    return line_width(from_u32(line), sized, flags_);
  }

 private:
  QFont font_;
  int flags_;
};

FittedLine measured_fit(const QString& text, const QFont& font, int width, int flags) {
  const Marks marks = (flags & Qt::TextShowMnemonic) != 0 ? Marks::AccessKeys : Marks::Literal;
  // The font must be sized in pixels: pixelSize() is -1 for one sized in points.
  const LineFit fit = fit_line(text.toStdU32String(), marks, font.pixelSize(), kFloorPixels, width,
                               QtMeasure(font, flags));
  QFont shown = font;
  if (fit.pixels != font.pixelSize()) shown.setPixelSize(fit.pixels);
  // A whole fit returns the caller's text as it came; otherwise the text is the one the fit chose.
  return {shown, fit.whole ? text : from_u32(fit.text), fit.whole};
}

}  // namespace

int line_width(const QString& text, const QFont& font, int flags) {
  return QFontMetrics(font).size(flags | Qt::TextSingleLine, text).width();
}

FittedLine fit_line(const QString& text, const QFont& font, int width, int flags) {
  // Nothing to draw fits any box, and needs no font engine to say so.
  if (text.isEmpty() && width >= 0) return {font, text, true};
  if (auto kept = kept_fit(text, font, width, flags)) return *kept;
  FittedLine fit = measured_fit(text, font, width, flags);
  keep_fit(text, font, width, flags, fit);
  return fit;
}

QString without_mnemonics(const QString& caption) {
  return from_u32(without_access_marks(caption.toStdU32String()));
}

}  // namespace zortana::dialog
