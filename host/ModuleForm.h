#pragma once
// The form object behind the C API (zortana/zortana.h): the module installed with this
// libzorrt, found and loaded by the platform's part (host/posix).

#include <string>
#include <vector>

#include "zortana/mzor.h"

namespace zortana::runtime {

// A new form object F-ZOR of the first module in `places` that exists, or null with
// `why` naming the path tried (or all of them) and what went wrong. The module stays
// loaded for the life of the process; the caller releases the form.
mzor::MethodSet* open_module_form(const std::vector<std::string>& places, std::string& why);

}  // namespace zortana::runtime
