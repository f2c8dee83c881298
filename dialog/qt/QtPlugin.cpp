// The Qt window system as a plugin (WindowPlugin.h): a host loads it only for a window
// run, so its terminal and headless runs start without loading Qt.

#include <QCoreApplication>
#include <QThread>

#include "dialog/WindowPlugin.h"
#include "dialog/qt/QtWindowSystem.h"
#include "dialog/qt/QuietMessages.h"

extern "C" __attribute__((visibility("default"))) zortana::dialog::WindowSystem*
zortana_make_window_system(const zortana::dialog::WindowOptions* options) {
  // Before Qt starts: its first warnings come then. A host that runs Qt already keeps
  // its own message handler.
  if (QCoreApplication::instance() == nullptr) {
    zortana::dialog::quiet_qt_messages(options->library_message);
  }
  return zortana::dialog::make_qt_window_system(*options).release();
}

// True when no application object exists yet or the caller is on its thread.
extern "C" __attribute__((visibility("default"))) bool zortana_window_thread_allowed() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || app->thread() == QThread::currentThread();
}
