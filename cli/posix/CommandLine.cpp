/*
 * Gives the arguments without the program's name, and environment variables as copies, with
 * nullopt for an unset one.
 */
#include "cli/CommandLine.h"

#include <cstdlib>

namespace zortana::cli {

std::vector<std::string> command_line(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::optional<std::string> environment_value(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  return std::nullopt;
}

}  // namespace zortana::cli
