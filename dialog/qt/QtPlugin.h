#pragma once
// The one entry of the Qt plugin (libzortana-qt.so): a new window system, owned by
// the caller.

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

inline constexpr const char* kQtPluginFile = "libzortana-qt.so";
inline constexpr const char* kQtPluginFactory = "zortana_make_qt_window_system";

using QtPluginFactory = zortana::dialog::WindowSystem* (*)(const zortana::dialog::WindowOptions*);

extern "C" zortana::dialog::WindowSystem* zortana_make_qt_window_system(
    const zortana::dialog::WindowOptions* options);
