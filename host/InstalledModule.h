#pragma once
// Where the module M-ZOR that this libzorrt belongs to lies (off Windows): in the build
// tree, that build's M-ZOR.so; installed, M-ZOR.so in the zortana folder beside libzorrt
// itself (<libdir>/zortana), found from where the loader mapped libzorrt when it loaded
// (never from a later working directory or a setting), so a moved prefix still serves. For hosts
// that open the dialog without naming the module.

#include <filesystem>

namespace zortana::runtime {

// The module's path, canonical; empty when libzorrt cannot tell where it was loaded from.
std::filesystem::path installed_module();

}  // namespace zortana::runtime
