#pragma once
// What assistive technology is told about the dialog in words: the icon's name by its
// bitmap, the countdown as a sentence and the message as plain lines. Spanish, as the
// form's own texts are.

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace zortana::dialog {

// The name of the picture a path names, by its file name ("..\Img\Zor\Ayuda.bmp" is
// "Pregunta"); a file the icon table does not hold is named by its file name stem. The
// neutral bitmap shows only the form's grey and has no name.
QString icon_accessible_name(std::string_view picture_path);

// The seconds the countdown box shows ("[09]" is 9); nothing when it shows no count.
std::optional<int> countdown_seconds(const QString& caption);
// "quedan 9 segundos", "queda 1 segundo"; empty when the box shows no count.
QString countdown_accessible_value(const QString& caption);

// The message lines that hold text, trailing blanks cut, one per line.
QString message_description(const QStringList& lines);

}  // namespace zortana::dialog
