#pragma once
// A writer of small compound files (version 3, 512-byte sectors): a tree of storages
// and streams, every stream held in the mini stream. Enough for the module's
// MODULEINFO resource; streams of 4096 bytes or more are refused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zortana::tools {

struct CompoundEntry {
  std::string name;  // ASCII, at most 31 characters
  bool storage = false;
  std::string bytes;                    // streams only
  std::vector<CompoundEntry> children;  // storages only
};

// The whole file for a root storage with the given children; empty and an error
// message when a name or a stream does not fit.
std::vector<std::uint8_t> write_compound_file(const std::vector<CompoundEntry>& root,
                                              std::string* error);

}  // namespace zortana::tools
