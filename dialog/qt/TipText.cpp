#include "dialog/qt/TipText.h"

#include <QFontMetrics>
#include <QStringList>

#include "dialog/ControlTip.h"
#include "dialog/qt/TextFit.h"

namespace zortana::dialog {
namespace {

// Words added to a line while the line fits; a word wider than the screen stands alone.
QString broken_at_spaces(const QString& line, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(line) <= width) return line;
  QString out, current;
  for (const QString& word : line.split(u' ')) {
    const QString longer = current.isEmpty() ? word : current + u' ' + word;
    if (!current.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      out += current + u'\n';
      current = word;
    } else {
      current = longer;
    }
  }
  return out + current;
}

}  // namespace

QString plain_tip(const QString& caption, bool cut, const QString& tip, Marks marks) {
  const std::u32string plain =
      control_tip(caption.toStdU32String(), marks, cut, tip.toStdU32String());
  return QString::fromUcs4(plain.data(), qsizetype(plain.size()));
}

QString tooltip_text(const QString& plain, const QFont& font, int screen_width) {
  const QFontMetrics metrics(font);
  QStringList lines = plain.split(u'\n');
  for (QString& line : lines) line = broken_at_spaces(line, metrics, screen_width);
  QString out = lines.join(u'\n');
  // Qt::mightBeRichText looks for a tag after "<" and for "&lt;": a joiner between
  // them is neither, and draws as nothing.
  for (qsizetype i = out.size() - 1; i >= 0; --i) {
    if (out[i] == u'<' || out[i] == u'&') out.insert(i + 1, QChar(0x2060));
  }
  return out;
}

}  // namespace zortana::dialog
