#pragma once
// Work that Qt's first window does and that may be done earlier, on any thread, without
// loading or starting Qt itself: fontconfig's configuration and font caches read (what
// Qt's first text measurement spends most of its time on), and the platform plugin Qt
// will take mapped with its libraries. Nothing here makes a Qt object, so the thread
// that later makes the application object stays Qt's main thread.

#include <filesystem>
#include <optional>
#include <thread>

namespace zortana::dialog {

// Loads fontconfig (the library Qt's font database reads) and initialises it as Qt
// would (FcInit); nothing when the library is not there. fontconfig is thread-safe, and
// a later FcInit by Qt finds the work done.
void initialise_fontconfig();

// The file of the platform plugin Qt will load from its own folder given the settings
// of this moment: the X11 plugin when QT_QPA_PLATFORM is xcb, or unset with no Wayland
// display named; nothing when another platform or another plugin folder may be taken.
// Read on the thread that owns the environment.
std::optional<std::filesystem::path> platform_plugin_to_load();

// Maps a Qt plugin file (and its libraries) with every symbol bound, for Qt to find
// loaded later; nothing when it does not load. It stays loaded, as Qt keeps its plugins.
void map_qt_plugin(const std::filesystem::path& file);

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
