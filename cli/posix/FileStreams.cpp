/*
 * Opens C streams for writing, on a named file or on growing memory.
 */
#include "cli/FileStreams.h"

namespace zortana::cli {

std::FILE* open_write_stream(const std::string& path) {
  return std::fopen(path.c_str(), "w");
}

std::FILE* open_held_stream(char** buffer, std::size_t* size) {
  return ::open_memstream(buffer, size);
}

}  // namespace zortana::cli
