// Where libzorrt looks for its module M-ZOR.so: in <libdir>/zortana beside the installed
// library, then beside the library itself, and for the build tree's libzorrt the module
// built with it. Compiled into each libzorrt, since each knows its own build folder.

#include <dlfcn.h>

#include <filesystem>

#include "host/ModuleForm.h"

namespace zortana::runtime {

std::vector<std::string> installed_module_places(std::string& why) {
  namespace fs = std::filesystem;
  constexpr char kModuleFile[] = "M-ZOR.so";
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&installed_module_places), &info) == 0 ||
      info.dli_fname == nullptr) {
    why = "libzorrt cannot find its own file, so not the module beside it";
    return {};
  }
  // A relative name would be resolved against today's working folder, not the loader's.
  const fs::path file(info.dli_fname);
  if (!file.is_absolute()) {
    why = "libzorrt was loaded as '" + file.string() +
          "', not by an absolute path, so the module beside it cannot be found";
    return {};
  }
  std::error_code ec;
  const fs::path own = fs::canonical(file, ec).parent_path();
  if (ec) {
    why = "libzorrt's own file " + file.string() + " cannot be resolved: " + ec.message();
    return {};
  }
  std::vector<std::string> places{(own / "zortana" / kModuleFile).string(),
                                  (own / kModuleFile).string()};
#ifdef ZORTANA_BUILD_MODULE
  if (fs::equivalent(own, ZORTANA_BUILD_ZORRT_DIR, ec)) places.emplace_back(ZORTANA_BUILD_MODULE);
#endif
  return places;
}

}  // namespace zortana::runtime
