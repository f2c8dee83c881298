/*
 * Finds out whether Qt will be able to open a display before Qt itself tries, and words the
 * problem if not. display_problem follows QT_QPA_PLATFORM, or tests Wayland and X11 when that is
 * empty, and stops at the first platform that would work. X11 is tested with a real connection;
 * Wayland needs both an open socket and a Qt plugin for it. Nothing is kept between calls, so each
 * answer reflects the environment at that moment.
 */
#include "dialog/qt/DisplayProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zortana::dialog {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  // Unset and empty variables look the same to every caller.
  return v != nullptr ? std::string(v) : std::string();
}

bool socket_accepts(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for a terminating zero, which the zeroed address supplies: with 108
  // bytes in sun_path, 107 characters fit.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

bool has_wayland_plugin(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error_code forms do not throw, so a missing or unreadable folder simply counts as having
  // no plugin.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with("libqwayland")) return true;
  }
  return false;
}

bool qt_has_wayland() {
  std::vector<std::filesystem::path> folders{ZORTANA_QT_PLATFORM_PLUGINS};
  if (const std::string own = env("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty()) {
    folders.emplace_back(own);
  }
  const std::string paths = env("QT_PLUGIN_PATH");
  // Splits at colons and skips empty parts: "/a::/b" gives /a/platforms and /b/platforms. Without
  // a further colon, min turns npos into the end of the string.
  for (std::size_t start = 0; start < paths.size();) {
    const std::size_t end = std::min(paths.find(':', start), paths.size());
    if (end > start)
      folders.push_back(std::filesystem::path(paths.substr(start, end - start)) / "platforms");
    start = end + 1;
  }
  return std::any_of(folders.begin(), folders.end(), has_wayland_plugin);
}

// A setting for the message: NAME='value', or NAME unset. The line is printed through
// the CLI's one message printer, which shows control bytes escaped.
std::string shown_setting(const char* name) {
  const std::string v = env(name);
  if (v.empty()) return std::string(name) + " unset";
  return std::string(name) + "='" + v + "'";
}

}  // namespace

PlatformNeed platform_need(std::string_view platform) {
  const std::string_view name = platform.substr(0, platform.find(':'));
  if (name == "xcb") return PlatformNeed::X11;
  if (name.starts_with("wayland")) return PlatformNeed::Wayland;
  // offscreen, minimal, vnc, linuxfb, eglfs and the like draw without a display
  // server; a name Qt does not know is Qt's to report.
  return PlatformNeed::Nothing;
}

bool x11_reachable() {
  if (env("DISPLAY").empty()) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, so the error is asked for separately and the
  // connection is released either way.
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

bool wayland_reachable() {
  const std::string name = env("WAYLAND_DISPLAY");
  bool open = !env("WAYLAND_SOCKET").empty();
  if (!open && !name.empty()) {
    const std::string folder = env("XDG_RUNTIME_DIR");
    // An absolute name is the socket's path itself; "wayland-0" with the folder /run/user/1000
    // becomes /run/user/1000/wayland-0.
    open = name.front() == '/' ? socket_accepts(name)
                               : !folder.empty() && socket_accepts(folder + "/" + name);
  }
  return open && qt_has_wayland();
}

std::optional<std::string> display_problem() {
  const std::string platforms = env("QT_QPA_PLATFORM");
  if (platforms.empty()) {
    if (wayland_reachable() || x11_reachable()) return std::nullopt;
    return "the display cannot be opened (" + shown_setting("DISPLAY") + ", " +
           shown_setting("WAYLAND_DISPLAY") + ")";
  }
  bool x11_tried = false;
  bool wayland_tried = false;
  // For "wayland;xcb" the parts are 0 to 7 and 8 to 11, tried in that order; start then becomes 12
  // and ends the loop.
  for (std::size_t start = 0; start <= platforms.size();) {
    const std::size_t end = std::min(platforms.find(';', start), platforms.size());
    const std::string_view platform = std::string_view(platforms).substr(start, end - start);
    start = end + 1;
    if (platform.empty()) continue;
    switch (platform_need(platform)) {
      case PlatformNeed::Nothing:
        return std::nullopt;
      case PlatformNeed::X11:
        if (x11_reachable()) return std::nullopt;
        x11_tried = true;
        break;
      case PlatformNeed::Wayland:
        if (wayland_reachable()) return std::nullopt;
        wayland_tried = true;
        break;
    }
  }
  // Names just the variables that the failed platforms depend on.
  std::string tried = shown_setting("QT_QPA_PLATFORM");
  if (x11_tried) tried += ", " + shown_setting("DISPLAY");
  if (wayland_tried) tried += ", " + shown_setting("WAYLAND_DISPLAY");
  return "the display cannot be opened (" + tried + ")";
}

}  // namespace zortana::dialog
