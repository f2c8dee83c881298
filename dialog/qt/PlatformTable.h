#pragma once
// The Qt platforms (QT_QPA_PLATFORM names) the dialog shows on, and why the others are
// refused. Qt ends the process when the platform it settles on cannot start, so a host
// decides from this table, before Qt is loaded, whether a window run may start at all.

#include <array>
#include <string_view>

namespace zortana::dialog {

// What a platform needs before Qt may be started on it.
enum class PlatformNeed {
  X11,          // an X server that accepts a connection on DISPLAY
  Wayland,      // a Wayland socket that accepts a connection
  Framebuffer,  // a Linux framebuffer device that answers its screen queries
  Memory,       // nothing: the window is drawn into memory (automated runs end it by
                // its countdown or a signal)
  Refused,      // never started, for the reason in its row
};

struct PlatformRow {
  std::string_view name;  // the platform's name, before any ':' options
  bool name_is_prefix;    // "wayland" stands for wayland-egl and the like too
  PlatformNeed need;
  std::string_view plugin;   // the start of its plugin's file name in Qt's platforms folder
  std::string_view refusal;  // Refused: why
};

// Why the platforms in the table that are refused are refused.
inline constexpr std::string_view kServesUnguarded =
    "serves the window without a password to whoever reaches its network port";
inline constexpr std::string_view kEndsWithoutEgl =
    "ends the process when its display device or EGL cannot be had, which cannot be told "
    "beforehand";

inline constexpr std::array<PlatformRow, 8> kPlatforms{{
    {"xcb", false, PlatformNeed::X11, "libqxcb.so", {}},
    {"wayland", true, PlatformNeed::Wayland, "libqwayland", {}},
    {"linuxfb", false, PlatformNeed::Framebuffer, "libqlinuxfb.so", {}},
    {"offscreen", false, PlatformNeed::Memory, "libqoffscreen.so", {}},
    {"minimal", false, PlatformNeed::Memory, "libqminimal.so", {}},
    {"vnc", false, PlatformNeed::Refused, {}, kServesUnguarded},
    {"eglfs", false, PlatformNeed::Refused, {}, kEndsWithoutEgl},
    {"minimalegl", false, PlatformNeed::Refused, {}, kEndsWithoutEgl},
}};

// The names of the platforms the dialog shows on, for messages.
inline constexpr std::string_view kShownOnPlatforms = "xcb, wayland, linuxfb, offscreen, minimal";

// The row of a platform name (options after ':' allowed); null for a name not in the table.
constexpr const PlatformRow* find_platform(std::string_view platform) {
  const std::string_view name = platform.substr(0, platform.find(':'));
  for (const PlatformRow& row : kPlatforms) {
    if (row.name_is_prefix ? name.starts_with(row.name) : name == row.name) return &row;
  }
  return nullptr;
}

}  // namespace zortana::dialog
