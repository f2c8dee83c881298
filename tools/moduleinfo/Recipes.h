#pragma once
// The recipes held in the MODULEINFO resource: the module's (its name, its single
// form with the form's class, version and description) and the form's (the form and
// every control of its design), as Windows-1252 text with CRLF line ends.

#include <string>
#include <vector>

#include "tools/moduleinfo/CompoundFile.h"

namespace zortana::tools {

std::string module_recipe();
std::string module_staff_recipe();
std::string form_recipe();
std::string form_staff_recipe();

// The storages and streams of the resource, in their tree.
std::vector<CompoundEntry> module_info_tree();

}  // namespace zortana::tools
