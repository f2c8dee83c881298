#include "cli/TraceFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/CliError.h"
#include "cli/FileStreams.h"
#include "cli/StandardOutput.h"

namespace zortana::cli {

TraceFile::TraceFile(const std::optional<std::string>& path, Backend backend) {
  if (!path) return;
  path_ = *path;
  if (path_ == "-" && backend == Backend::Tty && output_is_dialog_terminal()) {
    file_ = open_held_stream(&held_, &held_size_);
    owned_ = true;
    held_mode_ = true;
  } else if (path_ == "-") {
    file_ = stdout;
  } else {
    std::string why;
    file_ = open_write_stream(path_, why);
    owned_ = true;
    if (file_ == nullptr)
      throw CliError(kExitCannotWrite, "--trace: cannot write '" + path_ + "': " + why);
  }
  if (file_ == nullptr) {
    throw CliError(kExitCannotWrite,
                   "--trace: cannot write '" + path_ + "': " + std::strerror(errno));
  }
  if (backend != Backend::Headless && !held_mode_) std::setvbuf(file_, nullptr, _IOLBF, 0);
}

TraceFile::~TraceFile() {
  if (owned_) std::fclose(file_);
  std::free(held_);
}

void TraceFile::finish(int write_failure) {
  if (file_ == nullptr) return;
  errno = 0;
  bool failed = std::fflush(file_) != 0 || std::ferror(file_) != 0 || write_failure != 0;
  if (owned_) {
    owned_ = false;
    failed = std::fclose(file_) != 0 || failed;
  }
  // A line that failed on the way (a line-by-line trace) names the reason; a flush or
  // close that fails now, otherwise.
  const int error_number = write_failure != 0 ? write_failure : errno;
  file_ = nullptr;
  if (path_ != "-") {
    if (failed) {
      throw CliError(
          kExitCannotWrite,
          "--trace: cannot write '" + path_ + "'" +
              (error_number != 0 ? std::string(": ") + std::strerror(error_number) : ""));
    }
    return;
  }
  // Standard output: what could not be written there is an output error.
  if (failed) throw output_failure("--trace -", error_number);
  if (held_mode_) write_standard_output(std::string_view(held_, held_size_), "--trace -");
}

}  // namespace zortana::cli
