#include "dialog/qt/QtPluginLoader.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace zortana::dialog {

QtPluginEntries load_qt_plugin(std::span<const std::filesystem::path> candidates,
                               std::string_view where) {
  std::error_code ec;
  std::string why = std::string(kQtPluginFile) + " not found " + std::string(where);
  for (const std::filesystem::path& path : candidates) {
    // A relative path would mean whatever folder the process is in at this moment.
    if (!path.is_absolute()) {
      why = "no absolute path to it is known (" + path.string() + ")";
      continue;
    }
    if (!std::filesystem::exists(path, ec)) continue;
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
      why = dlerror();
      continue;
    }
    QtPluginEntries entries{
        reinterpret_cast<QtPluginFactory>(dlsym(plugin, kQtPluginFactory)),
        reinterpret_cast<QtPluginThreadCheck>(dlsym(plugin, kQtPluginThreadCheck))};
    if (entries.make == nullptr || entries.on_application_thread == nullptr) {
      why = path.string() + " has no " + kQtPluginFactory + " or " + kQtPluginThreadCheck;
      dlclose(plugin);
      continue;
    }
    return entries;  // stays loaded: the window systems it makes run its code
  }
  throw std::runtime_error("cannot load the Qt window system: " + why);
}

}  // namespace zortana::dialog
