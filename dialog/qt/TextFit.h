#pragma once
// The shared text-fit rule (dialog/TextFit.h) with Qt's measurements: a line shown whole
// in the control's font, else shrunk for that control alone, else cut with "…" at the
// floor, and the caller puts the whole text in the tooltip.

#include <QFont>
#include <QString>

#include "dialog/TextFit.h"

namespace zortana::dialog {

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
