#include "host/ModuleLoads.h"

namespace zortana::runtime {
namespace {

// Attach and detach run under the system loader's lock, one at a time.
std::int32_t g_loaded = 0;

}  // namespace

void ModuleLoads::count_up() {
  ++g_loaded;
}
void ModuleLoads::count_down() {
  if (g_loaded > 0) --g_loaded;
}
std::int32_t ModuleLoads::may_clean_up() {
  return g_loaded == 0 ? 1 : 0;
}
std::int32_t ModuleLoads::count() {
  return g_loaded;
}

}  // namespace zortana::runtime
