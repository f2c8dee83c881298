#include "cli/LostWindow.h"

namespace zortana::cli {

// The native window system never ends the process by itself: nothing to watch.
LostWindowWatch::LostWindowWatch(bool, std::string_view) {}
LostWindowWatch::~LostWindowWatch() = default;

}  // namespace zortana::cli
