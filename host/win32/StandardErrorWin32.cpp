// Implements the standard error part of host/HostMessages.h: on Windows the C runtime's
// standard error stream, as a host's console or redirection gives it.

#include <cstdio>

#include "host/HostMessages.h"

namespace zortana::runtime {

void take_standard_error() {}

void write_standard_error(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace zortana::runtime
