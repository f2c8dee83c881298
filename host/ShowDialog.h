#pragma once
// The workers behind zortana_show and zortana_prepare (zortana/zortana.h): one modal run
// of the module's form on a record of the caller's, and the caller's answer or refusal as
// one int; the window of the next run made ready ahead of it.

#include <string>
#include <vector>

namespace zortana::runtime {

// zortana_show with the module looked for in `places` (host/ModuleForm.h), or refused
// with `no_places_why` when there are none. Sets the calling thread's last error: its
// refusal, or "" when it returns an ending.
int show_dialog(unsigned char* record, const std::vector<std::string>& places,
                const std::string& no_places_why);

// zortana_prepare: the window of the next run made ready ahead of it, as one int. Sets
// the calling thread's last error as show_dialog does.
int prepare_dialog();

// The calling thread's last refusal of show_dialog ("" if none).
const std::string& last_show_error();

}  // namespace zortana::runtime
