#pragma once
// The entries of the Qt plugin (libzortana-qt.so): a new window system, owned by the
// caller, and whether the calling thread may show a window.

#include "dialog/WindowOptions.h"
#include "dialog/WindowSystem.h"

inline constexpr const char* kQtPluginFile = "libzortana-qt.so";
inline constexpr const char* kQtPluginFactory = "zortana_make_qt_window_system";
inline constexpr const char* kQtPluginThreadCheck = "zortana_qt_on_application_thread";

using QtPluginFactory = zortana::dialog::WindowSystem* (*)(const zortana::dialog::WindowOptions*);
using QtPluginThreadCheck = bool (*)();

extern "C" zortana::dialog::WindowSystem* zortana_make_qt_window_system(
    const zortana::dialog::WindowOptions* options);
// True when no application object exists yet or the caller is on its thread: Qt's
// widgets live on that one thread only.
extern "C" bool zortana_qt_on_application_thread();
