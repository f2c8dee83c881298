#include "dialog/qt/TextFit.h"

#include <QFontMetrics>

#include "dialog/qt/FitCache.h"

namespace zortana::dialog {

int line_width(const QString& text, const QFont& font, int flags) {
  return QFontMetrics(font).size(flags | Qt::TextSingleLine, text).width();
}

namespace {

FittedLine measured_fit(const QString& text, const QFont& font, int width, int flags) {
  if (line_width(text, font, flags) <= width) return {font, text, true};
  QFont smaller = font;
  for (int px = font.pixelSize() - 1; px >= kFloorPixels; --px) {
    smaller.setPixelSize(px);
    if (line_width(text, smaller, flags) <= width) return {smaller, text, true};
  }
  if (font.pixelSize() > kFloorPixels) smaller.setPixelSize(kFloorPixels);
  const QString cut =
      QFontMetrics(smaller).elidedText(text, Qt::ElideRight, width, flags | Qt::TextSingleLine);
  return {smaller, cut, false};
}

}  // namespace

FittedLine fit_line(const QString& text, const QFont& font, int width, int flags) {
  // Nothing to draw fits any box, and needs no font engine to say so.
  if (text.isEmpty() && width >= 0) return {font, text, true};
  if (auto kept = kept_fit(text, font, width, flags)) return *kept;
  FittedLine fit = measured_fit(text, font, width, flags);
  keep_fit(text, font, width, flags, fit);
  return fit;
}

QString without_mnemonics(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

}  // namespace zortana::dialog
