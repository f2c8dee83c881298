#pragma once
// The form runtime's count of loaded modules, and its answer to whether the
// procedure runtime may be cleaned up (no module left).

#include <cstdint>

namespace zortana::runtime {

class ModuleLoads {
 public:
  static void count_up();
  static void count_down();
  // Nonzero when no module is loaded any more.
  static std::int32_t may_clean_up();
  static std::int32_t count();
};

}  // namespace zortana::runtime
