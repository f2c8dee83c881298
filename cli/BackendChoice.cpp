#include "cli/BackendChoice.h"

#include <stdexcept>
#include <string>

#include "cli/CliError.h"
#if ZORTANA_HAVE_QT
#include <filesystem>

#include "dialog/posix/WindowPluginLoader.h"
#include "dialog/qt/DisplayProbe.h"
#include "dialog/qt/QtWarmUp.h"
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
namespace {

#if ZORTANA_HAVE_QT
// The Qt plugin lies beside the built program, or in the library folder of the
// installed one; nothing else is searched, so no outside setting picks the code loaded.
std::unique_ptr<dialog::WindowSystem> load_qt_window_system(const dialog::WindowOptions& options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // Without the program's own path the only places left would be relative to the
  // working directory, which anyone may have prepared.
  if (ec || !program.is_absolute()) {
    throw std::runtime_error(
        "the Qt window is not loaded: this program's own path cannot be read from "
        "/proc/self/exe" +
        (ec ? " (" + ec.message() + ")" : std::string()));
  }
  const fs::path folder = program.parent_path();
  const char* file = dialog::window_plugin(dialog::WindowPlugin::Qt).file;
  const fs::path candidates[] = {folder / file,
                                 folder / ".." / ZORTANA_PLUGIN_LIBDIR / "zortana" / file};
  // fontconfig reads its configuration on a helper thread while Qt's libraries load here.
  dialog::FontconfigStart fontconfig;
  const auto plugin =
      dialog::load_window_plugin(dialog::WindowPlugin::Qt, candidates, "beside the program");
  fontconfig.finish();
  return std::unique_ptr<dialog::WindowSystem>(plugin.make(&options));
}
#endif

// Whether the window backend of this build (Qt on Linux, the native one on Windows) can
// open a window here.
std::optional<std::string> probe_display() {
#if ZORTANA_HAVE_QT
  return dialog::display_problem();
#elif ZORTANA_HAVE_WIN32
  return win32_desktop_problem();
#else
  return "this zortana has no window backend";
#endif
}

// A terminal to draw on, whatever standard input and output are (see ControllingTerminal.h).
bool probe_terminal() {
#if ZORTANA_HAVE_TTY
  return dialog::tty::dialog_terminal().has_value();
#else
  return false;
#endif
}

dialog::BackendProbes probes() {
  dialog::BackendProbes p;
  for (Backend b : {Backend::Headless, Backend::Qt, Backend::Tty, Backend::Win32})
    p.built[std::size_t(b)] = backend_built(b);
  p.display_problem = &probe_display;
  p.terminal_usable = &probe_terminal;
  return p;
}

}  // namespace

std::optional<Backend> parse_backend(std::string_view name) {
  return dialog::parse_backend(name);
}

bool backend_built(Backend b) {
  switch (b) {
    case Backend::Headless:
      return true;
    case Backend::Qt:
      return ZORTANA_HAVE_QT != 0;
    case Backend::Tty:
      return ZORTANA_HAVE_TTY != 0;
    case Backend::Win32:
      return ZORTANA_HAVE_WIN32 != 0;
    default:
      return false;
  }
}

std::optional<Backend> default_backend() {
  // Same rule as a real run with no request and no script, but the failure is dropped and only the
  // missing value remains.
  return dialog::choose_backend(std::nullopt, false, probes()).backend;
}

bool output_is_dialog_terminal() {
#if ZORTANA_HAVE_TTY
  return dialog::tty::is_dialog_terminal(STDOUT_FILENO);
#else
  return false;
#endif
}

Backend choose_backend(std::optional<Backend> asked, bool scripted) {
  const dialog::BackendChoice choice = dialog::choose_backend(asked, scripted, probes());
  if (choice.backend) return *choice.backend;
  const std::string name = asked ? std::string(backend_name(*asked)) : std::string();
  switch (choice.failure) {
    case dialog::ChoiceFailure::NotBuilt:
      throw CliError(kExitUnavailable,
                     "--backend: '" + name +
                         "' is not built into this zortana (built: " + choice.detail + ")");
    case dialog::ChoiceFailure::NoDisplay:
      throw CliError(kExitUnavailable, "--backend " + name + ": " + choice.detail);
    case dialog::ChoiceFailure::ScriptNeedsHeadless:
      throw CliError(
          kExitUsage,
          "--events: only the headless backend plays events (got --backend " + name + ")");
    case dialog::ChoiceFailure::NothingToShowOn:
      break;
  }
  // A headless form would wait for an answer nobody can give.
  if (backend_built(Backend::Win32)) {
    throw CliError(kExitUnavailable, "no desktop to show the dialog on: " +
                                         probe_display().value_or("it cannot be used") +
                                         " (--backend headless with --events scripts a run)");
  }
  throw CliError(kExitUnavailable,
                 "no display and no terminal to show the dialog on (--backend headless "
                 "with --events scripts a run)");
}

std::unique_ptr<dialog::WindowSystem> make_window_system(Backend b,
                                                         const dialog::WindowOptions& options) {
  (void)options;
  switch (b) {
#if ZORTANA_HAVE_QT
    case Backend::Qt:
      return load_qt_window_system(options);
#endif
#if ZORTANA_HAVE_TTY
    case Backend::Tty: {
      // The stop handlers end the run (StopSignals.h): the terminal comes back first.
      dialog::WindowOptions tty_options = options;
      tty_options.handled_signals = dialog::HandledSignals::End;
      return dialog::make_tty_window_system(tty_options);
    }
#endif
#if ZORTANA_HAVE_WIN32
    case Backend::Win32:
      return dialog::make_win32_window_system(options);
#endif
    default:
      throw std::logic_error("no window system for --backend " + std::string(backend_name(b)));
  }
}

}  // namespace zortana::cli
