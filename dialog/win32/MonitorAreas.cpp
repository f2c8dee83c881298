/*
 * Collects the work areas through a callback that fills a Found passed as its LPARAM, then moves
 * the primary to the front; if none were collected, it asks for the primary monitor's work area
 * alone.
 */
#include "dialog/win32/MonitorAreas.h"

#include <windows.h>

#include <algorithm>

namespace zortana::dialog {
namespace {

struct Found {
  std::vector<Rect> areas;
  std::size_t primary = 0;
};

BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& found = *reinterpret_cast<Found*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info) == FALSE) return TRUE;
  const RECT& w = info.rcWork;
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) found.primary = found.areas.size();
  found.areas.push_back({w.left, w.top, w.right - w.left, w.bottom - w.top});
  return TRUE;
}

}  // namespace

std::vector<Rect> monitor_work_areas() {
  Found found;
  EnumDisplayMonitors(nullptr, nullptr, &add_monitor, reinterpret_cast<LPARAM>(&found));
  if (found.areas.empty()) {
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) != FALSE) {
      found.areas.push_back({work.left, work.top, work.right - work.left, work.bottom - work.top});
    }
    return found.areas;
  }
  // Only the elements up to the primary turn: with A, B, C, D and primary 2 the order becomes C,
  // A, B, D.
  std::rotate(found.areas.begin(), found.areas.begin() + std::ptrdiff_t(found.primary),
              found.areas.begin() + std::ptrdiff_t(found.primary) + 1);
  return found.areas;
}

}  // namespace zortana::dialog
