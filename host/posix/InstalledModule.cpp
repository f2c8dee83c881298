// The module beside this libzorrt: the build's M-ZOR.so for the build tree's library, else
// M-ZOR.so in the zortana folder beside the library's folder as fixed at load.

#include "host/InstalledModule.h"

#include "host/posix/OwnFolder.h"

namespace zortana::runtime {

std::filesystem::path installed_module() {
  const OwnFolder& own = own_folder();
  if (own.folder.empty()) return {};
  if (in_build_tree(own.folder)) return ZORTANA_BUILD_MODULE;
  return own.folder / ZORTANA_MODULE_DIR / "M-ZOR.so";
}

}  // namespace zortana::runtime
