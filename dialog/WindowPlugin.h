#pragma once
// A real window system built as a plugin (the Qt window, the terminal dialog): a host
// loads it, and the libraries it needs, only for a run that shows it. Every such plugin
// exports the same two entries; the table names each one's file, which lies in the
// folder of the plugins (beside the built program, or <libdir>/zortana).

#include <array>
#include <cstddef>
#include <string_view>

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

namespace zortana::dialog {

enum class WindowPlugin { Qt, Tty };

struct WindowPluginRow {
  WindowPlugin plugin;
  const char* file;        // its file name in the folder of the plugins
  std::string_view shown;  // what the messages call it
};

inline constexpr std::array kWindowPlugins{
    WindowPluginRow{WindowPlugin::Qt, "libzortana-qt.so", "the Qt window system"},
    WindowPluginRow{WindowPlugin::Tty, "libzortana-tty.so", "the terminal dialog"},
};

constexpr const WindowPluginRow& window_plugin(WindowPlugin plugin) {
  return kWindowPlugins[std::size_t(plugin)];
}

// The names and types of the two entries.
inline constexpr const char* kWindowPluginFactory = "zortana_make_window_system";
inline constexpr const char* kWindowPluginThreadCheck = "zortana_window_thread_allowed";
using WindowPluginFactory = WindowSystem* (*)(const WindowOptions*);
using WindowPluginThreadCheck = bool (*)();

}  // namespace zortana::dialog

// A new window system, owned by the caller (deleted through WindowSystem); null when it
// cannot start.
extern "C" zortana::dialog::WindowSystem* zortana_make_window_system(
    const zortana::dialog::WindowOptions* options);
// Whether the calling thread may run its modal loop (Qt's widgets live on the thread of
// the process's application object only).
extern "C" bool zortana_window_thread_allowed();
