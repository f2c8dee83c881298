#include "dialog/qt/DisplayProbe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <linux/major.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dialog/qt/PlatformTable.h"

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

// The three libxcb calls the probe makes, found when a display is first asked for, so
// that a host which never shows a window does not load libxcb. It stays loaded.
struct Xcb {
  decltype(&xcb_connect) connect = nullptr;
  decltype(&xcb_connection_has_error) has_error = nullptr;
  decltype(&xcb_disconnect) disconnect = nullptr;
};

// Null when libxcb is not there: no X server can then be reached, Qt's xcb platform
// needing it too.
const Xcb* xcb() {
  static const std::optional<Xcb> loaded = []() -> std::optional<Xcb> {
    void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return std::nullopt;
    const Xcb calls{
        reinterpret_cast<decltype(Xcb::connect)>(dlsym(lib, "xcb_connect")),
        reinterpret_cast<decltype(Xcb::has_error)>(dlsym(lib, "xcb_connection_has_error")),
        reinterpret_cast<decltype(Xcb::disconnect)>(dlsym(lib, "xcb_disconnect"))};
    if (calls.connect == nullptr || calls.has_error == nullptr || calls.disconnect == nullptr) {
      return std::nullopt;
    }
    return calls;
  }();
  return loaded ? &*loaded : nullptr;
}

// The folders Qt looks for platform plugins in: its own, QT_QPA_PLATFORM_PLUGIN_PATH and
// the platforms folder of each entry of QT_PLUGIN_PATH.
std::vector<std::filesystem::path> platform_plugin_folders() {
  std::vector<std::filesystem::path> folders{ZORTANA_QT_PLATFORM_PLUGINS};
  if (const std::string own = env("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty()) {
    folders.emplace_back(own);
  }
  const std::string paths = env("QT_PLUGIN_PATH");
  for (std::size_t start = 0; start < paths.size();) {
    const std::size_t end = std::min(paths.find(':', start), paths.size());
    if (end > start)
      folders.push_back(std::filesystem::path(paths.substr(start, end - start)) / "platforms");
    start = end + 1;
  }
  return folders;
}

// Whether a plugin whose file name starts with `prefix` is in one of those folders.
bool has_platform_plugin(std::string_view prefix) {
  for (const std::filesystem::path& folder : platform_plugin_folders()) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().filename().string().starts_with(prefix)) return true;
    }
  }
  return false;
}

// The value of one ':'-separated option of a platform ("fb" of linuxfb:fb=/dev/fb1).
std::optional<std::string> platform_option(std::string_view platform, std::string_view key) {
  std::size_t start = platform.find(':');
  while (start != std::string_view::npos) {
    const std::size_t end = platform.find(':', start + 1);
    const std::string_view option = platform.substr(start + 1, end - start - 1);
    if (option.size() > key.size() && option.starts_with(key) && option[key.size()] == '=') {
      return std::string(option.substr(key.size() + 1));
    }
    start = end;
  }
  return std::nullopt;
}

// Whether an environment variable holds a non-zero integer, as Qt reads its switches.
bool switch_on(const char* name) {
  const std::string v = env(name);
  int value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  return ec == std::errc() && end == v.data() + v.size() && value != 0;
}

// Nothing when linuxfb would find its screen: the device of its fb= option (else
// /dev/fb0, or /dev/graphics/fb0 where that is missing) is a framebuffer that answers
// its screen queries, or with QT_QPA_FB_DRM a DRM device exists. Otherwise why not.
std::optional<std::string> framebuffer_problem(std::string_view platform) {
  if (switch_on("QT_QPA_FB_DRM")) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().filename().string().starts_with("card")) return std::nullopt;
    }
    return "no DRM device in /dev/dri for QT_QPA_FB_DRM";
  }
  std::string device = platform_option(platform, "fb").value_or("/dev/fb0");
  std::error_code ec;
  if (!platform_option(platform, "fb") && !std::filesystem::exists(device, ec)) {
    if (std::filesystem::exists("/dev/graphics/fb0", ec)) device = "/dev/graphics/fb0";
  }
  // Only a framebuffer device is opened: opening another device can have effects of
  // its own.
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return device + ": " + std::strerror(errno);
  if (!S_ISCHR(st.st_mode) || major(st.st_rdev) != FB_MAJOR) {
    return device + " is not a framebuffer device";
  }
  int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return device + ": " + std::strerror(errno);
  fb_fix_screeninfo fixed{};
  fb_var_screeninfo variable{};
  const bool answers = ::ioctl(fd, FBIOGET_FSCREENINFO, &fixed) == 0 &&
                       ::ioctl(fd, FBIOGET_VSCREENINFO, &variable) == 0;
  ::close(fd);
  if (!answers) return device + " does not answer as a framebuffer";
  return std::nullopt;
}

// A setting for the message: NAME='value', or NAME unset. The line is printed through
// the CLI's one message printer, which shows control bytes escaped.
std::string shown_setting(const char* name) {
  const std::string v = env(name);
  if (v.empty()) return std::string(name) + " unset";
  return std::string(name) + "='" + v + "'";
}

}  // namespace

bool x11_reachable() {
  if (env("DISPLAY").empty()) return false;
  const Xcb* calls = xcb();
  if (calls == nullptr) return false;
  xcb_connection_t* connection = calls->connect(nullptr, nullptr);
  const bool ok = calls->has_error(connection) == 0;
  calls->disconnect(connection);
  return ok;
}

bool wayland_reachable() {
  const std::string name = env("WAYLAND_DISPLAY");
  bool open = !env("WAYLAND_SOCKET").empty();
  if (!open && !name.empty()) {
    const std::string folder = env("XDG_RUNTIME_DIR");
    open = name.front() == '/' ? socket_accepts(name)
                               : !folder.empty() && socket_accepts(folder + "/" + name);
  }
  return open && has_platform_plugin("libqwayland");
}

std::optional<std::string> display_problem() {
  const std::string platforms = env("QT_QPA_PLATFORM");
  if (platforms.empty()) {
    if (wayland_reachable() || x11_reachable()) return std::nullopt;
    return "the display cannot be opened (" + shown_setting("DISPLAY") + ", " +
           shown_setting("WAYLAND_DISPLAY") + ")";
  }
  // Qt takes the first platform whose plugin it finds and that starts; the xcb and
  // Wayland plugins decline when their server is not there, every other one is kept
  // even when it then has no screen, or ends the process.
  std::string tried = shown_setting("QT_QPA_PLATFORM");
  bool x11_tried = false;
  bool wayland_tried = false;
  for (std::size_t start = 0; start <= platforms.size();) {
    const std::size_t end = std::min(platforms.find(';', start), platforms.size());
    const std::string_view platform = std::string_view(platforms).substr(start, end - start);
    start = end + 1;
    if (platform.empty()) continue;
    const std::string name(platform.substr(0, platform.find(':')));
    const PlatformRow* row = find_platform(platform);
    if (row == nullptr) {
      return "the Qt platform '" + name + "' is not one the dialog is shown on (" + tried +
             "; it is shown on " + std::string(kShownOnPlatforms) + ")";
    }
    if (row->need == PlatformNeed::Refused) {
      return "the Qt platform '" + name + "' is not one the dialog is shown on: it " +
             std::string(row->refusal) + " (" + tried + ")";
    }
    if (!has_platform_plugin(row->plugin)) {
      tried += ", no Qt plugin for " + name;
      continue;
    }
    switch (row->need) {
      case PlatformNeed::X11:
        if (x11_reachable()) return std::nullopt;
        x11_tried = true;
        break;
      case PlatformNeed::Wayland:
        if (wayland_reachable()) return std::nullopt;
        wayland_tried = true;
        break;
      case PlatformNeed::Framebuffer:
        if (auto why = framebuffer_problem(platform)) {
          return "the display cannot be opened (" + tried + ", " + *why + ")";
        }
        return std::nullopt;
      case PlatformNeed::Memory:
        return std::nullopt;
      case PlatformNeed::Refused:
        break;  // answered above
    }
  }
  if (x11_tried) tried += ", " + shown_setting("DISPLAY");
  if (wayland_tried) tried += ", " + shown_setting("WAYLAND_DISPLAY");
  return "the display cannot be opened (" + tried + ")";
}

}  // namespace zortana::dialog
