#pragma once
// Loads a window-system plugin (see WindowPlugin.h) without linking it. The caller names
// the only places it may come from.

#include <filesystem>
#include <span>
#include <string_view>

#include "dialog/WindowPlugin.h"

namespace zortana::dialog {

struct WindowPluginEntries {
  WindowPluginFactory make = nullptr;
  WindowPluginThreadCheck thread_allowed = nullptr;
};

// The entries of the plugin in the first of the candidate files that loads and has
// them; it stays loaded. Only absolute candidates are tried. Throws std::runtime_error
// saying why when none does (`where` names the places, as in "beside the program").
WindowPluginEntries load_window_plugin(WindowPlugin plugin,
                                       std::span<const std::filesystem::path> candidates,
                                       std::string_view where);

}  // namespace zortana::dialog
