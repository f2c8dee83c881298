/*
 * Opens output streams by wide name, turning device names away before the open, and answers
 * requests for a held stream with ENOSYS.
 */
#include "cli/FileStreams.h"

#include <cerrno>
#include <cstring>

#include "cli/DeviceName.h"
#include "cli/win32/WideText.h"

namespace zortana::cli {

std::FILE* open_write_stream(const std::string& path, std::string& why) {
  if (is_device_name(path)) {
    why = "it is a device name, not a file for a trace";
    return nullptr;
  }
  std::FILE* file = _wfopen(wide_text(path).c_str(), L"wb");
  // On success why keeps whatever the caller had in it.
  if (file == nullptr) why = std::strerror(errno);
  return file;
}

std::FILE* open_held_stream(char**, std::size_t*) {
  errno = ENOSYS;
  return nullptr;
}

}  // namespace zortana::cli
