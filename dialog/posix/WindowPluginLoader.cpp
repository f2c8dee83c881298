#include "dialog/posix/WindowPluginLoader.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace zortana::dialog {

WindowPluginEntries load_window_plugin(WindowPlugin plugin,
                                       std::span<const std::filesystem::path> candidates,
                                       std::string_view where) {
  const WindowPluginRow& row = window_plugin(plugin);
  std::error_code ec;
  std::string why = std::string(row.file) + " not found " + std::string(where);
  for (const std::filesystem::path& path : candidates) {
    // A relative path would mean whatever folder the process is in at this moment.
    if (!path.is_absolute()) {
      why = "no absolute path to it is known (" + path.string() + ")";
      continue;
    }
    if (!std::filesystem::exists(path, ec)) continue;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      why = dlerror();
      continue;
    }
    WindowPluginEntries entries{
        reinterpret_cast<WindowPluginFactory>(dlsym(handle, kWindowPluginFactory)),
        reinterpret_cast<WindowPluginThreadCheck>(dlsym(handle, kWindowPluginThreadCheck))};
    if (entries.make == nullptr || entries.thread_allowed == nullptr) {
      why = path.string() + " has no " + kWindowPluginFactory + " or " + kWindowPluginThreadCheck;
      dlclose(handle);
      continue;
    }
    return entries;  // stays loaded: the window systems it makes run its code
  }
  throw std::runtime_error("cannot load " + std::string(row.shown) + ": " + why);
}

}  // namespace zortana::dialog
