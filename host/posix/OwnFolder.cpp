#include "host/posix/OwnFolder.h"

#include <dlfcn.h>

#include <system_error>

namespace zortana::runtime {
namespace {

namespace fs = std::filesystem;

// Where the loader mapped this library from. The loader keeps the path it found the file
// by, which is relative when LD_LIBRARY_PATH is: it means the working directory of the
// moment of loading, so it is resolved then and never later.
OwnFolder locate_own_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&own_folder), &info) == 0 || info.dli_fname == nullptr ||
      *info.dli_fname == '\0') {
    return {{}, "zorrt cannot tell the file it was loaded from"};
  }
  std::error_code ec;
  const fs::path file = fs::absolute(info.dli_fname, ec);
  if (ec) {
    return {{}, "zorrt was loaded as a relative path and the working directory could not be read"};
  }
  const fs::path real = fs::canonical(file, ec);
  if (ec) return {{}, "zorrt's own file " + file.string() + " could not be found when it loaded"};
  return {real.parent_path(), {}};
}

// Resolved when zorrt loads, before a host can change its working directory.
[[maybe_unused]] const OwnFolder& g_own_folder_at_load = own_folder();

}  // namespace

const OwnFolder& own_folder() {
  static const OwnFolder folder = locate_own_folder();
  return folder;
}

bool in_build_tree(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::equivalent(folder, ZORTANA_BUILD_ZORRT_DIR, ec);
}

}  // namespace zortana::runtime
