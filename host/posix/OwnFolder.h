#pragma once
// The folder of this libzorrt, fixed when it loads: where its plugins and its module are
// looked for (never the working directory of a later moment, never a setting). Compiled
// per library, since each copy of zorrt knows only its own file.

#include <filesystem>
#include <string>

namespace zortana::runtime {

// The folder, canonical, or why it is not known (folder then empty).
struct OwnFolder {
  std::filesystem::path folder;
  std::string failure;
};

const OwnFolder& own_folder();

// Whether folder is the build tree's zorrt folder (its plugins and module at known places).
bool in_build_tree(const std::filesystem::path& folder);

}  // namespace zortana::runtime
