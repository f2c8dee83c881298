#pragma once
// The fitted lines of the captions shown, kept so that a caption is measured once: each
// control asks for its fit when its caption changes, for its tooltip and at every paint
// (a hover repaints a button), always with the same text, font and width.

#include <QFont>
#include <QString>
#include <optional>

#include "dialog/qt/TextFit.h"

namespace zortana::dialog {

// The fit kept for exactly this text, font, width and flags, if any.
std::optional<FittedLine> kept_fit(const QString& text, const QFont& font, int width, int flags);
// Keeps a fit; the oldest goes when the few places are full.
void keep_fit(const QString& text, const QFont& font, int width, int flags, const FittedLine& fit);

}  // namespace zortana::dialog
