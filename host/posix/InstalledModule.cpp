// The module beside this libzorrt. Compiled per library (zorrt and the tests' form of it):
// each knows its own build folder and its build's module.

#include "host/InstalledModule.h"

#include <dlfcn.h>

#include <system_error>

namespace zortana::runtime {

std::filesystem::path installed_module() {
  namespace fs = std::filesystem;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&installed_module), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  std::error_code ec;
  const fs::path folder = fs::canonical(info.dli_fname, ec).parent_path();
  if (ec || folder.empty()) return {};
  if (fs::equivalent(folder, ZORTANA_BUILD_ZORRT_DIR, ec)) return ZORTANA_BUILD_MODULE;
  return folder / ZORTANA_MODULE_DIR / "M-ZOR.so";
}

}  // namespace zortana::runtime
