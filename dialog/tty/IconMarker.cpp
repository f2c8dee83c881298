#include "dialog/tty/IconMarker.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zortana::dialog::tty {
namespace {

// One row per icon file the dialog names.
constexpr std::array<IconMarker, 9> kMarkers{{
    {"Stop", "(X)", "alto", MarkerColour::Red},
    {"Error", "(!)", "error", MarkerColour::Red},
    {"Ayuda", "(?)", "ayuda", MarkerColour::Blue},
    {"Info", "(i)", "info", MarkerColour::Blue},
    {"Warning", "/!\\", "aviso", MarkerColour::Yellow},
    {"Inform", "[i]", "informe", MarkerColour::Blue},
    {"Key", "o-+", "clave", MarkerColour::Yellow},
    {"Candado_User", "[#]", "candado", MarkerColour::Green},
    {"Nada", "", "", MarkerColour::None},
}};

bool same_letters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

IconMarker icon_marker(std::string_view picture_path) {
  std::string_view stem = picture_path;
  if (const auto slash = stem.find_last_of("\\/"); slash != std::string_view::npos) {
    stem.remove_prefix(slash + 1);
  }
  if (const auto dot = stem.rfind('.'); dot != std::string_view::npos) stem = stem.substr(0, dot);
  for (const IconMarker& m : kMarkers) {
    if (same_letters(m.stem, stem)) return m;
  }
  return kMarkers.back();
}

}  // namespace zortana::dialog::tty
