#include "dialog/qt/AccessibleNames.h"

#include <array>

#include "record/Cp1252.h"

namespace zortana::dialog {
namespace {

struct IconName {
  std::string_view file;  // the bitmap's file name stem, as procedures/IconTable.h has it
  const char* name;       // UTF-8
};
// What each bitmap under Img/Zor/ shows.
constexpr std::array<IconName, 9> kIconNames{{
    {"Stop", "Alto"},                        // red octagon with a white bar
    {"Error", "Error"},                      // red circle with a cross
    {"Ayuda", "Pregunta"},                   // question mark
    {"Info", "Información"},                 // the letter i
    {"Warning", "Aviso"},                    // exclamation mark in a triangle
    {"Inform", "Informe"},                   // a page with the letter i
    {"Key", "Llave"},                        // a key
    {"Candado_User", "Candado de usuario"},  // a padlock with a person
    {"Nada", "Sin icono"},                   // the neutral bitmap: the form's grey
}};

// The file name stem: after the last '\' or '/', before the last '.'.
std::string_view file_stem(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);  // padded table entries
  const std::size_t dot = path.find_last_of('.');
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

QString icon_accessible_name(std::string_view picture_path) {
  const std::string_view stem = file_stem(picture_path);
  for (const IconName& row : kIconNames) {
    if (same_ignoring_case(stem, row.file)) return QString::fromUtf8(row.name);
  }
  return QString::fromStdString(record::cp1252_to_utf8(stem));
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
