#pragma once
// The available area (the work area, without task bars) of every monitor, in screen
// pixels, the primary monitor first: the screens the shared placement rule keeps the
// window on.

#include <vector>

#include "dialog/Geometry.h"

namespace zortana::dialog {

std::vector<Rect> monitor_work_areas();

}  // namespace zortana::dialog
