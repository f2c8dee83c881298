#pragma once
// A window system that gives up during the dialog: Qt's X11 support ends the process
// with exit(1) when its connection to the X server breaks, which would read as "BT1
// pressed" and leave the temporary file beside the record. While a real window's modal
// run is in progress, any exit() that does not come through zortana's own way out
// removes the prepared files, says in one line that nobody answered, and ends with 69.

#include <string_view>

namespace zortana::cli {

class LostWindowWatch {
 public:
  // Watches while it lives; for the headless backend (no window to lose) it does
  // nothing. Make it after the window system is loaded: its exit hook then runs
  // before the window system's own exit handlers.
  LostWindowWatch(bool real_window, std::string_view backend);
  ~LostWindowWatch();
  LostWindowWatch(const LostWindowWatch&) = delete;
  LostWindowWatch& operator=(const LostWindowWatch&) = delete;

 private:
  bool armed_ = false;
};

}  // namespace zortana::cli
