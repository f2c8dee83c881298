#include "cli/BackendChoice.h"

#include <string>

#include "cli/CliError.h"
#include "dialog/headless/ScriptedWindowSystem.h"
#if ZORTANA_HAVE_QT
#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "cli/posix/DisplayProbe.h"
#include "dialog/qt/QtPlugin.h"
#endif
#if ZORTANA_HAVE_TTY
#include <unistd.h>

#include "dialog/tty/ControllingTerminal.h"
#include "dialog/tty/TtyWindowSystem.h"
#endif
#if ZORTANA_HAVE_WIN32
#include "cli/win32/DesktopProbe.h"
#include "dialog/win32/Win32WindowSystem.h"
#endif

namespace zortana::cli {

#if ZORTANA_HAVE_QT
namespace {

// The Qt plugin lies beside the built program, or in the library folder of the
// installed one; nothing else is searched, so no outside setting picks the code loaded.
std::unique_ptr<dialog::WindowSystem> load_qt_window_system(const dialog::WindowOptions& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
  const fs::path candidates[] = {folder / kQtPluginFile,
                                 folder / ".." / ZORTANA_PLUGIN_LIBDIR / "zortana" / kQtPluginFile};
  std::string why = std::string(kQtPluginFile) + " not found beside the program";
  for (const fs::path& path : candidates) {
    if (!fs::exists(path, ec)) continue;
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
      why = dlerror();
      continue;
    }
    auto factory = reinterpret_cast<QtPluginFactory>(dlsym(plugin, kQtPluginFactory));
    if (factory == nullptr) {
      why = path.string() + " has no " + kQtPluginFactory;
      continue;
    }
    return std::unique_ptr<dialog::WindowSystem>(factory(&options));  // stays loaded
  }
  throw std::runtime_error("cannot load the Qt window system: " + why);
}

}  // namespace
#endif

std::optional<Backend> parse_backend(std::string_view name) {
  if (name == "headless") return Backend::Headless;
  if (name == "qt") return Backend::Qt;
  if (name == "tty") return Backend::Tty;
  if (name == "win32") return Backend::Win32;
  return std::nullopt;
}

std::string_view backend_name(Backend b) {
  switch (b) {
    case Backend::Qt:
      return "qt";
    case Backend::Tty:
      return "tty";
    case Backend::Win32:
      return "win32";
    default:
      return "headless";
  }
}

bool backend_built(Backend b) {
  switch (b) {
    case Backend::Qt:
      return ZORTANA_HAVE_QT != 0;
    case Backend::Tty:
      return ZORTANA_HAVE_TTY != 0;
    case Backend::Win32:
      return ZORTANA_HAVE_WIN32 != 0;
    default:
      return true;
  }
}

namespace {

bool display_usable() {
#if ZORTANA_HAVE_QT
  return !display_problem();
#else
  return false;
#endif
}

// A terminal to draw on, whatever standard input and output are (see ControllingTerminal.h).
bool terminal_usable() {
#if ZORTANA_HAVE_TTY
  return dialog::tty::dialog_terminal().has_value();
#else
  return false;
#endif
}

// Why the native window cannot be shown here; nothing when it can.
std::optional<std::string> desktop_problem() {
#if ZORTANA_HAVE_WIN32
  return win32_desktop_problem();
#else
  return std::string("not built");
#endif
}

std::string built_backends() {
  std::string built;
  for (Backend each : {Backend::Headless, Backend::Qt, Backend::Tty, Backend::Win32}) {
    if (!backend_built(each)) continue;
    if (!built.empty()) built += ", ";
    built += backend_name(each);
  }
  return built;
}

}  // namespace

std::optional<Backend> default_backend() {
  if (backend_built(Backend::Win32) && !desktop_problem()) return Backend::Win32;
  if (backend_built(Backend::Qt) && display_usable()) return Backend::Qt;
  if (backend_built(Backend::Tty) && terminal_usable()) return Backend::Tty;
  return std::nullopt;
}

bool output_is_dialog_terminal() {
#if ZORTANA_HAVE_TTY
  return dialog::tty::is_dialog_terminal(STDOUT_FILENO);
#else
  return false;
#endif
}

Backend choose_backend(std::optional<Backend> asked, bool scripted) {
  // A script only makes sense without a window, so it picks headless by default.
  if (!asked && scripted) return Backend::Headless;
  if (!asked) {
    if (const auto b = default_backend()) return *b;
    // A headless form would wait for an answer nobody can give.
    if (backend_built(Backend::Win32)) {
      throw CliError(kExitUnavailable, "no desktop to show the dialog on: " + *desktop_problem() +
                                           " (--backend headless with --events scripts a run)");
    }
    throw CliError(kExitUnavailable,
                   "no display and no terminal to show the dialog on (--backend headless "
                   "with --events scripts a run)");
  }
  const Backend b = *asked;
  if (!backend_built(b)) {
    throw CliError(kExitUnavailable,
                   "--backend: '" + std::string(backend_name(b)) +
                       "' is not built into this zortana (built: " + built_backends() + ")");
  }
#if ZORTANA_HAVE_QT
  // Qt aborts the process when it cannot reach its display; say so instead.
  if (b == Backend::Qt) {
    if (const auto why = display_problem())
      throw CliError(kExitUnavailable, "--backend qt: " + *why);
  }
#endif
  if (b == Backend::Win32) {
    if (const auto why = desktop_problem())
      throw CliError(kExitUnavailable, "--backend win32: " + *why);
  }
  if (scripted && b != Backend::Headless) {
    throw CliError(kExitUsage, "--events: only the headless backend plays events (got --backend " +
                                   std::string(backend_name(b)) + ")");
  }
  return b;
}

std::unique_ptr<dialog::WindowSystem> make_window_system(Backend b,
                                                         const dialog::WindowOptions& options,
                                                         dialog::EventScript script) {
  (void)options;
  switch (b) {
#if ZORTANA_HAVE_QT
    case Backend::Qt:
      return load_qt_window_system(options);
#endif
#if ZORTANA_HAVE_TTY
    case Backend::Tty:
      return dialog::make_tty_window_system(options);
#endif
#if ZORTANA_HAVE_WIN32
    case Backend::Win32:
      return dialog::make_win32_window_system(options);
#endif
    default:
      return std::make_unique<dialog::ScriptedWindowSystem>(std::move(script));
  }
}

}  // namespace zortana::cli
