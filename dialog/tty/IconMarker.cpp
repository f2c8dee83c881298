#include "dialog/tty/IconMarker.h"

#include <array>

#include "dialog/IconChoice.h"
#include "dialog/IconTable.h"

namespace zortana::dialog::tty {
namespace {

// One row per icon of the procedures' table, in its order.
constexpr std::array<IconMarker, kIconPaths.size()> kMarkers{{
    {"(X)", "alto", MarkerColour::Red},       // Stop
    {"(!)", "error", MarkerColour::Red},      // Error
    {"(?)", "ayuda", MarkerColour::Blue},     // Ayuda
    {"(i)", "info", MarkerColour::Blue},      // Info
    {"/!\\", "aviso", MarkerColour::Yellow},  // Warning
    {"[i]", "informe", MarkerColour::Blue},   // Inform
    {"o-+", "clave", MarkerColour::Yellow},   // Key
    {"[#]", "candado", MarkerColour::Green},  // Candado_User
    {"", "", MarkerColour::None},             // Nada: the neutral picture
}};

}  // namespace

IconMarker icon_marker(std::string_view picture_path) {
  const auto at = icon_position(picture_path);
  return at ? kMarkers[*at] : kMarkers.back();
}

}  // namespace zortana::dialog::tty
