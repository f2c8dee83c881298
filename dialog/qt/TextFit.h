#pragma once
// One line of text in a box of fixed width: shown whole in the control's font when it
// fits; else in a smaller pixel size for that control alone, down to a readable floor;
// else at the floor, cut with "…", and the caller puts the whole text in the tooltip.

#include <QFont>
#include <QString>

namespace zortana::dialog {

// The smallest pixel size a line is shrunk to (about 7 points at 96 dots per inch).
inline constexpr int kFloorPixels = 9;

struct FittedLine {
  QFont font;
  QString text;  // the text as given, or cut with "…"
  bool whole = true;
};

// `flags` are the drawing flags (Qt::TextShowMnemonic for captions with access keys);
// widths are measured as Qt draws with them.
FittedLine fit_line(const QString& text, const QFont& font, int width, int flags);

// The width the text takes drawn with `flags`.
int line_width(const QString& text, const QFont& font, int flags);

// A caption as read: "&&" as "&", the access key marks dropped.
QString without_mnemonics(const QString& caption);

}  // namespace zortana::dialog
