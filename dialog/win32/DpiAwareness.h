#pragma once
// The monitor DPI the dialog is drawn for. While a PerMonitorAwareness lives, the thread
// that made it is per-monitor DPI aware, where the system has the call (Windows 10 1607
// on; version 2 of the awareness where there is one), so the windows it creates get the
// monitor's real DPI and its coordinates are the screen's pixels. Hosts keep their own
// awareness outside the dialog: the thread's previous one comes back at the end.

#include "dialog/Geometry.h"

namespace zortana::dialog {

class PerMonitorAwareness {
 public:
  PerMonitorAwareness();
  ~PerMonitorAwareness();
  PerMonitorAwareness(const PerMonitorAwareness&) = delete;
  PerMonitorAwareness& operator=(const PerMonitorAwareness&) = delete;

 private:
  void* previous_ = nullptr;  // the thread's awareness context before, or null
};

// The DPI of the window's monitor (GetDpiForWindow), or the system DPI where the system
// has no per-window DPI or for no window (null).
int window_dpi(void* window);

// The outer size of a window with this client size, style and extended style at this
// DPI (its frame and title bar scaled too where the system can say so).
Size frame_size(Size client, unsigned long style, unsigned long ex_style, int dpi);

}  // namespace zortana::dialog
