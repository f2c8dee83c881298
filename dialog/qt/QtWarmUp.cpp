/*
 * Does part of the work of Qt's first window early, through dlopen and dlsym, so no Qt object is
 * made. Fontconfig is initialised on the calling thread or by the helper thread that
 * FontconfigStart joins; qt_files_to_map separately reads the environment and names files that
 * map_qt_file can load. Failures to load are silent.
 */
#include "dialog/qt/QtWarmUp.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "dialog/posix/SignalFreeThread.h"

namespace zortana::dialog {
namespace {

using FcInitFn = int (*)();

// fontconfig's FcInit, its library loaded (and kept loaded: Qt links it); null when it
// is not there.
FcInitFn fontconfig_init() {
  void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return nullptr;
  return reinterpret_cast<FcInitFn>(dlsym(lib, "FcInit"));
}

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void initialise_fontconfig() {
  if (const FcInitFn init = fontconfig_init()) init();
}

std::vector<std::filesystem::path> qt_files_to_map() {
  // An empty variable counts as unset. Either plugin path variable could lead Qt to another
  // folder, so nothing is named then.
  if (set("QT_QPA_PLATFORM_PLUGIN_PATH") || set("QT_PLUGIN_PATH") || !set("DISPLAY")) return {};
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // With QT_QPA_PLATFORM unset, DISPLAY=:0 beside WAYLAND_DISPLAY=wayland-0 gives no files. A set
  // value must be exactly xcb: "xcb;wayland" gives none either.
  const bool x11 = platform == nullptr || *platform == '\0'
                       ? !set("WAYLAND_DISPLAY") && !set("WAYLAND_SOCKET")
                       : std::string_view(platform) == "xcb";
  if (!x11) return {};
  const std::filesystem::path plugins = ZORTANA_QT_PLUGINS;
  std::vector<std::filesystem::path> files{plugins / "platforms" / "libqxcb.so", "libXcursor.so.1"};
  const char* input = std::getenv("QT_IM_MODULE");
  if (input == nullptr || *input == '\0' || std::string_view(input) == "compose") {
    files.push_back(plugins / "platforminputcontexts" / "libcomposeplatforminputcontextplugin.so");
  }
  return files;
}

void map_qt_file(const std::filesystem::path& file) {
  (void)dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FontconfigStart::FontconfigStart() {
  const FcInitFn init = fontconfig_init();
  if (init == nullptr) return;
  try {
    helper_ = signal_free_thread([init] { init(); });
  } catch (const std::system_error&) {
    // Qt initialises fontconfig itself at its first text measurement.
  }
}

}  // namespace zortana::dialog
