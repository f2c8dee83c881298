#pragma once
// The form object behind the C API (zortana/zortana.h): the module installed with this
// libzorrt, found and loaded by the platform's part (host/posix).

#include <string>
#include <vector>

#include "zortana/mzor.h"

namespace zortana::runtime {

// Where the module installed with this libzorrt may lie, most wanted first: absolute
// paths worked out from libzorrt's own file, never from the working folder or a
// setting. Empty, with `why` set, when libzorrt cannot tell where it is.
std::vector<std::string> installed_module_places(std::string& why);

// A new form object F-ZOR of the first module in `places` that exists, or null with
// `why` naming the path tried (or all of them) and what went wrong. The module stays
// loaded for the life of the process; the caller releases the form.
mzor::MethodSet* open_module_form(const std::vector<std::string>& places, std::string& why);

}  // namespace zortana::runtime
