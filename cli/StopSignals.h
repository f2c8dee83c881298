#pragma once
// SIGINT and SIGTERM during a dialog: leave the record file as it was (remove the
// temporary files a run prepared) and exit with 130 or 143. The handler does only
// async-signal-safe work, so a backend may chain to it from its own handler.

namespace zortana::cli {

// Installs the handlers with sigaction.
void install_stop_handlers();
// A prepared temporary file the handler removes; at most a few per run.
void remove_on_stop(const char* path);
void forget_on_stop(const char* path);
// Removes every prepared temporary file now; async-signal-safe, for any way out that
// ends the run without an answer.
void remove_prepared_files();

}  // namespace zortana::cli
