#pragma once
// Which window system a dialog run uses: the one rule shared by the command-line host
// and the module hosts. It sees the platform only through the probes its caller
// passes, so it is the same on every platform and testable without a display.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zortana::dialog {

enum class Backend { Headless, Qt, Tty, Win32, Count };
inline constexpr std::size_t kBackendCount = std::size_t(Backend::Count);

// "headless", "qt", "tty" or "win32"; nothing for any other name.
std::optional<Backend> parse_backend(std::string_view name);
std::string_view backend_name(Backend b);

// What the caller knows of its platform. A probe is asked only when the choice needs
// its answer (a display probe may connect to a server), and at most once.
struct BackendProbes {
  // The backends this program can start, indexed by Backend.
  std::array<bool, kBackendCount> built{};
  // Nothing when the window backend (Qt or Win32) can open a window here; otherwise why
  // not. Null: it always can.
  std::optional<std::string> (*display_problem)() = nullptr;
  // Whether the process has a terminal to draw on. Null: it has none.
  bool (*terminal_usable)() = nullptr;
};

// The names of the backends built, in Backend order, separated by ", ".
std::string built_backends(const BackendProbes& probes);

// Why no backend was chosen.
enum class ChoiceFailure {
  NotBuilt,             // the backend asked for is not in this program
  NoDisplay,            // the window backend asked for cannot open a window (see detail)
  NothingToShowOn,      // nothing asked, no script, and neither a display nor a terminal
  ScriptNeedsHeadless,  // a script with a backend that shows a real window
};

struct BackendChoice {
  std::optional<Backend> backend;  // set when chosen
  ChoiceFailure failure = ChoiceFailure::NothingToShowOn;
  std::string detail;  // NoDisplay: the probe's reason; NotBuilt: the built backends
};

// The backend of a run: the one asked for; else headless when events are scripted; else
// the window backend when its display can be opened; else tty when there is a terminal.
// The backend asked for must be built, a window backend must find its display, and a
// script plays only on headless, checked in that order.
BackendChoice choose_backend(std::optional<Backend> asked, bool scripted,
                             const BackendProbes& probes);

}  // namespace zortana::dialog
