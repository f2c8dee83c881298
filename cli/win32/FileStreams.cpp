/*
 * Opens files by their wide names; a stream held in memory fails with ENOSYS here.
 */
#include "cli/FileStreams.h"

#include <cerrno>

#include "cli/win32/WideText.h"

namespace zortana::cli {

std::FILE* open_write_stream(const std::string& path) {
  return _wfopen(wide_text(path).c_str(), L"wb");
}

std::FILE* open_held_stream(char**, std::size_t*) {
  errno = ENOSYS;
  return nullptr;
}

}  // namespace zortana::cli
