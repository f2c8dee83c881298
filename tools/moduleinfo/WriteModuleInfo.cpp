// Writes the module's MODULEINFO compound file.
//
//   write-moduleinfo OUT.bin
// The file is written beside OUT under a temporary name and renamed into place, so
// a failed run never leaves half a file.

#include <cstdio>
#include <string>

#include "tools/moduleinfo/CompoundFile.h"
#include "tools/moduleinfo/Recipes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-moduleinfo OUT.bin\n");
    return 2;
  }
  std::string error;
  const auto bytes =
      zortana::tools::write_compound_file(zortana::tools::module_info_tree(), &error);
  if (bytes.empty()) {
    std::fprintf(stderr, "write-moduleinfo: %s\n", error.c_str());
    return 1;
  }
  const std::string target = argv[1];
  const std::string temporary = target + ".part";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    std::perror(temporary.c_str());
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) {
    std::perror(temporary.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  std::remove(target.c_str());  // rename does not replace a file on Windows
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::perror(target.c_str());
    return 1;
  }
  return 0;
}
