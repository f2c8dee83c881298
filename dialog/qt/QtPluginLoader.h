#pragma once
// Loads the Qt plugin (see QtPlugin.h) without linking Qt: a host asks for it only
// when a window is wanted. The caller names the only places it may come from.

#include <filesystem>
#include <span>
#include <string_view>

#include "dialog/qt/QtPlugin.h"

namespace zortana::dialog {

struct QtPluginEntries {
  QtPluginFactory make = nullptr;
  QtPluginThreadCheck on_application_thread = nullptr;
};

// The entries of the plugin in the first of the candidate files that loads and has
// them; it stays loaded. Only absolute candidates are tried. Throws std::runtime_error saying why when none does (`where`
// names the places, as in "not found beside the program").
QtPluginEntries load_qt_plugin(std::span<const std::filesystem::path> candidates,
                               std::string_view where);

}  // namespace zortana::dialog
