// The terminal dialog as a plugin (WindowPlugin.h): a module host loads it, and ncurses
// with it, only for a run in the terminal.

#include "dialog/WindowPlugin.h"
#include "dialog/tty/TtyWindowSystem.h"

extern "C" __attribute__((visibility("default"))) zortana::dialog::WindowSystem*
zortana_make_window_system(const zortana::dialog::WindowOptions* options) {
  return zortana::dialog::make_tty_window_system(*options).release();
}

// The terminal dialog keeps no thread's objects: any thread may run it.
extern "C" __attribute__((visibility("default"))) bool zortana_window_thread_allowed() {
  return true;
}
