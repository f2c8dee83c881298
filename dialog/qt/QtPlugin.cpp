// The Qt window system as a plugin: the command-line host loads it only for a window
// run, so its terminal and headless runs start without loading Qt.
#include "dialog/qt/QtPlugin.h"

#include "dialog/qt/QtWindowSystem.h"
#include "dialog/qt/QuietMessages.h"

extern "C" __attribute__((visibility("default"))) zortana::dialog::WindowSystem*
zortana_make_qt_window_system(const zortana::dialog::WindowOptions* options) {
  zortana::dialog::quiet_qt_messages();  // before Qt starts: its first warnings come then
  return zortana::dialog::make_qt_window_system(*options).release();
}
