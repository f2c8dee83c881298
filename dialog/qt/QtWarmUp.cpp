#include "dialog/qt/QtWarmUp.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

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

std::optional<std::filesystem::path> platform_plugin_to_load() {
  if (set("QT_QPA_PLATFORM_PLUGIN_PATH") || set("QT_PLUGIN_PATH") || !set("DISPLAY")) {
    return std::nullopt;
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool x11 = platform == nullptr || *platform == '\0'
                       ? !set("WAYLAND_DISPLAY") && !set("WAYLAND_SOCKET")
                       : std::string_view(platform) == "xcb";
  if (!x11) return std::nullopt;
  return std::filesystem::path(ZORTANA_QT_PLATFORM_PLUGINS) / "libqxcb.so";
}

void map_qt_plugin(const std::filesystem::path& file) {
  (void)dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FontconfigStart::FontconfigStart() {
  const FcInitFn init = fontconfig_init();
  if (init == nullptr) return;
  try {
    helper_ = std::thread([init] { init(); });
  } catch (const std::system_error&) {
    // Qt initialises fontconfig itself at its first text measurement.
  }
}

}  // namespace zortana::dialog
