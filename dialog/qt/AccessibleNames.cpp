#include "dialog/qt/AccessibleNames.h"

#include "dialog/IconNames.h"

namespace zortana::dialog {

QString icon_accessible_name(std::string_view picture_path) {
  return QString::fromStdString(icon_accessible_name_utf8(picture_path));
}

std::optional<int> countdown_seconds(const QString& caption) {
  const QString text = caption.trimmed();
  if (text.size() < 3 || !text.startsWith('[') || !text.endsWith(']')) return std::nullopt;
  bool ok = false;
  const int seconds = text.mid(1, text.size() - 2).toInt(&ok, 10);
  if (!ok || seconds < 0) return std::nullopt;
  return seconds;
}

QString countdown_accessible_value(const QString& caption) {
  const auto seconds = countdown_seconds(caption);
  if (!seconds) return {};
  if (*seconds == 1) return QStringLiteral("queda 1 segundo");
  return QStringLiteral("quedan %1 segundos").arg(*seconds);
}

QString message_description(const QStringList& lines) {
  QStringList shown;
  for (const QString& line : lines) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    if (end > 0) shown.append(line.left(end));
  }
  return shown.join('\n');
}

}  // namespace zortana::dialog
