#pragma once
// Whether standard output is a pipe (or socket) whose reading end is gone, asked without
// writing anything to it. One implementation per platform: cli/posix/, cli/win32/.

namespace zortana::cli {

bool standard_output_reader_gone();

}  // namespace zortana::cli
