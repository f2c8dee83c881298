#include "dialog/qt/QuietMessages.h"

#include <dlfcn.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zortana::dialog {
namespace {

QtMessageHandler g_previous = nullptr;
void (*g_sink)(const char*) = nullptr;
bool g_all_wanted = false;

void drop_chatter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!(g_all_wanted || type == QtCriticalMsg || type == QtFatalMsg)) return;
  if (g_sink == nullptr) {
    g_previous(type, context, message);
    return;
  }
  QString line = "Qt: " + qFormatLogMessage(type, context, message);
  line.replace('\n', ' ');
  g_sink(line.toLocal8Bit().constData());
}

// ALSA's error handler type is variadic; one that ignores its arguments needs none.
extern "C" void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

bool library_messages_wanted() {
  const char* value = std::getenv("ZORTANA_DEBUG");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void quiet_qt_messages(void (*sink)(const char* line)) {
  g_all_wanted = library_messages_wanted();
  if (g_all_wanted && sink == nullptr) return;
  g_sink = sink;
  QtMessageHandler previous = qInstallMessageHandler(&drop_chatter);
  if (previous != &drop_chatter) g_previous = previous;  // Qt gives its default, never null
}

void quiet_sound_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (library_messages_wanted()) return;
    // The sound library loads ALSA by this name later and shares this copy; it stays
    // loaded so that the handler outlives the sound.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    if (auto set =
            reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(&ignore_alsa_error);
    }
  });
}

}  // namespace zortana::dialog
