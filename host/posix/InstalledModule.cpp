// The module beside this libzorrt. Compiled per library (zorrt and the tests' form of it):
// each knows its own build folder and its build's module.

#include "host/InstalledModule.h"

#include <dlfcn.h>

#include <system_error>

namespace zortana::runtime {
namespace {

namespace fs = std::filesystem;

// Worked out from where the loader mapped this library. The loader keeps the path it
// found the file by, which is relative when LD_LIBRARY_PATH is: it means the working
// directory of the moment of loading, so it is resolved then and never later.
fs::path locate_module() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&installed_module), &info) == 0 || info.dli_fname == nullptr ||
      *info.dli_fname == '\0') {
    return {};
  }
  std::error_code ec;
  const fs::path folder = fs::canonical(fs::absolute(info.dli_fname, ec), ec).parent_path();
  if (ec || folder.empty()) return {};
  if (fs::equivalent(folder, ZORTANA_BUILD_ZORRT_DIR, ec)) return ZORTANA_BUILD_MODULE;
  return folder / ZORTANA_MODULE_DIR / "M-ZOR.so";
}

const fs::path& module_at_load() {
  static const fs::path module = locate_module();
  return module;
}
// Resolved when libzorrt loads, before a host can change its working directory.
[[maybe_unused]] const fs::path& g_module_at_load = module_at_load();

}  // namespace

std::filesystem::path installed_module() {
  return module_at_load();
}

}  // namespace zortana::runtime
