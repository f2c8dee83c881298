#include "dialog/BackendChoice.h"

namespace zortana::dialog {
namespace {

// Backend names, indexed by Backend.
constexpr std::array<std::string_view, kBackendCount> kNames{"headless", "qt", "tty", "win32"};

// The window backends, in the order a default choice tries them.
constexpr std::array<Backend, 2> kWindowBackends{Backend::Qt, Backend::Win32};

bool is_window_backend(Backend b) {
  return b == Backend::Qt || b == Backend::Win32;
}

bool built(const BackendProbes& probes, Backend b) {
  return probes.built[std::size_t(b)];
}

std::optional<std::string> display_problem(const BackendProbes& probes) {
  return probes.display_problem != nullptr ? probes.display_problem() : std::nullopt;
}

BackendChoice chosen(Backend b) {
  return BackendChoice{b, {}, {}};
}

BackendChoice failed(ChoiceFailure why, std::string detail = {}) {
  return BackendChoice{std::nullopt, why, std::move(detail)};
}

BackendChoice default_choice(const BackendProbes& probes) {
  for (Backend b : kWindowBackends) {
    if (built(probes, b) && !display_problem(probes)) return chosen(b);
  }
  if (built(probes, Backend::Tty) && probes.terminal_usable != nullptr && probes.terminal_usable())
    return chosen(Backend::Tty);
  return failed(ChoiceFailure::NothingToShowOn);
}

}  // namespace

std::optional<Backend> parse_backend(std::string_view name) {
  for (std::size_t i = 0; i < kBackendCount; ++i) {
    if (kNames[i] == name) return Backend(i);
  }
  return std::nullopt;
}

std::string_view backend_name(Backend b) {
  return std::size_t(b) < kBackendCount ? kNames[std::size_t(b)] : kNames[0];
}

std::string built_backends(const BackendProbes& probes) {
  std::string list;
  for (std::size_t i = 0; i < kBackendCount; ++i) {
    if (!probes.built[i]) continue;
    if (!list.empty()) list += ", ";
    list += kNames[i];
  }
  return list;
}

BackendChoice choose_backend(std::optional<Backend> asked, bool scripted,
                             const BackendProbes& probes) {
  // A script only makes sense without a window, so it picks headless by default.
  if (!asked) return scripted ? chosen(Backend::Headless) : default_choice(probes);
  const Backend b = *asked;
  if (!built(probes, b)) return failed(ChoiceFailure::NotBuilt, built_backends(probes));
  // Qt aborts the process when it cannot reach its display: the probe says so first.
  if (is_window_backend(b)) {
    if (auto why = display_problem(probes)) return failed(ChoiceFailure::NoDisplay, *why);
  }
  if (scripted && b != Backend::Headless) return failed(ChoiceFailure::ScriptNeedsHeadless);
  return chosen(b);
}

}  // namespace zortana::dialog
