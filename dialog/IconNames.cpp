#include "dialog/IconNames.h"

#include <array>

#include "dialog/IconChoice.h"
#include "dialog/IconTable.h"
#include "record/Cp1252.h"

namespace zortana::dialog {
namespace {

// What each bitmap of the procedures' icon table shows, in its order (UTF-8).
constexpr std::array<const char*, kIconPaths.size()> kIconNames{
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

std::string icon_accessible_name_utf8(std::string_view picture_path) {
  if (const auto at = icon_position(picture_path)) return kIconNames[*at];
  return record::cp1252_to_utf8(picture_stem(picture_path));
}

}  // namespace zortana::dialog
