#pragma once
// Where --trace writes: a file, or standard output ("-").

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/BackendChoice.h"

namespace zortana::cli {

class TraceFile {
 public:
  // Opens the file (CliError when it cannot). A window run writes line by line as things
  // happen; a terminal run whose standard output is the very terminal the dialog draws
  // on (/dev/tty) holds the lines until the screen is given back, so they do not tear
  // the dialog. Standard output redirected elsewhere gets them line by line.
  TraceFile(const std::optional<std::string>& path, Backend backend);
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile();

  // Null when there is no trace.
  std::FILE* file() const { return file_; }
  // Flushes and closes; CliError when something could not be written, with the reason of
  // write_failure (the errno of a line that failed on the way) when it is not 0.
  void finish(int write_failure = 0);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool held_mode_ = false;
  char* held_ = nullptr;  // the lines a held trace keeps in memory
  std::size_t held_size_ = 0;
};

}  // namespace zortana::cli
