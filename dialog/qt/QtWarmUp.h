#pragma once
// Work that Qt's first window does and that may be done earlier, on any thread, without
// loading or starting Qt itself: fontconfig's configuration and font caches read (what
// Qt's first text measurement spends most of its time on), and the platform plugin Qt
// will take mapped with its libraries. Nothing here makes a Qt object, so the thread
// that later makes the application object stays Qt's main thread.

#include <filesystem>
#include <thread>
#include <vector>

namespace zortana::dialog {

// Loads fontconfig (the library Qt's font database reads) and initialises it as Qt
// would (FcInit); nothing when the library is not there. fontconfig is thread-safe, and
// a later FcInit by Qt finds the work done.
void initialise_fontconfig();

// The files Qt's first window loads that may be mapped ahead of it, given the settings
// of this moment: with the X11 platform (QT_QPA_PLATFORM xcb, or unset with no Wayland
// display named) its plugin and the cursor library it loads, and the compose input
// context when QT_IM_MODULE names no other; nothing when another platform or another
// plugin folder may be taken. Read on the thread that owns the environment.
std::vector<std::filesystem::path> qt_files_to_map();

// Maps a library or Qt plugin file (and its libraries) with every symbol bound, for Qt
// to find loaded later; nothing when it does not load. It stays loaded, as Qt keeps its
// plugins.
void map_qt_file(const std::filesystem::path& file);

// fontconfig initialised on a helper thread while the caller goes on (loading Qt's
// libraries, say); finish() or the destructor waits for it. The library itself is
// loaded on the calling thread first, so that the helper's work does not wait behind
// the caller's own library loads. Where no thread can be made, Qt does the work itself.
class FontconfigStart {
 public:
  FontconfigStart();
  ~FontconfigStart() { finish(); }
  FontconfigStart(const FontconfigStart&) = delete;
  FontconfigStart& operator=(const FontconfigStart&) = delete;

  void finish() {
    if (helper_.joinable()) helper_.join();
  }

 private:
  std::thread helper_;
};

}  // namespace zortana::dialog
