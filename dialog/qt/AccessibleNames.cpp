#include "dialog/qt/AccessibleNames.h"

#include <array>

#include "dialog/IconChoice.h"
#include "procedures/IconTable.h"
#include "record/Cp1252.h"

namespace zortana::dialog {
namespace {

// What each bitmap of the procedures' icon table shows, in its order (UTF-8).
constexpr std::array<const char*, procedures::kIconPaths.size()> kIconNames{
    "Alto",                // Stop: red octagon with a white bar
    "Error",               // Error: red circle with a cross
    "Pregunta",            // Ayuda: question mark
    "Información",         // Info: the letter i
    "Aviso",               // Warning: exclamation mark in a triangle
    "Informe",             // Inform: a page with the letter i
    "Llave",               // Key: a key
    "Candado de usuario",  // Candado_User: a padlock with a person
    "",                    // Nada: the neutral bitmap, the form's grey: no picture to name
};

}  // namespace

QString icon_accessible_name(std::string_view picture_path) {
  if (const auto at = icon_position(picture_path)) return QString::fromUtf8(kIconNames[*at]);
  return QString::fromStdString(record::cp1252_to_utf8(picture_stem(picture_path)));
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
