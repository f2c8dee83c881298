/*
 * Decides what a modal run shows and builds it. The setting, the platform's probes and the host's
 * script go through choose_module_window, which gives either a backend or one refusal line;
 * make_module_window then reports that line or makes the window. A scripted run gets its own copy
 * of the script, moved along in the ModuleChoice.
 */
#include "host/ModuleWindow.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "dialog/headless/ScriptedWindowSystem.h"
#include "host/HostMessages.h"
#include "host/HostScript.h"
#include "host/ModalRefusal.h"

namespace zortana::runtime {
namespace {

using dialog::Backend;
using dialog::ChoiceFailure;

// At most this much of a setting is echoed, its control bytes as '?'.
constexpr std::size_t kEchoedLength = 40;

// A 45-byte value is shown as its first 40 bytes and "...", one of exactly 40 bytes without the
// dots. The cast matters: isprint is undefined for a negative char.
std::string echoed(std::string_view value) {
  std::string shown;
  for (const char c : value.substr(0, kEchoedLength))
    shown += std::isprint(static_cast<unsigned char>(c)) != 0 ? c : '?';
  if (value.size() > kEchoedLength) shown += "...";
  return shown;
}

std::string why_not(const dialog::BackendChoice& choice, std::optional<Backend> asked) {
  const std::string setting =
      std::string(kBackendSetting) + "=" + (asked ? std::string(dialog::backend_name(*asked)) : "");
  switch (choice.failure) {
    case ChoiceFailure::NotBuilt:
      return setting + " is not built into this zorrt (built: " + choice.detail + ")";
    case ChoiceFailure::NoDisplay:
      return setting + ": " + choice.detail;
    case ChoiceFailure::ScriptNeedsHeadless:
      return "an event script is set (ZorrtUseEventScript) and " + setting +
             " shows a real window; only headless plays events";
    case ChoiceFailure::NothingToShowOn:
      break;
  }
  return "no display and no terminal to show the dialog on";
}

}  // namespace

// Returning nullptr_t lets a caller refuse and return an empty unique_ptr in one statement.
std::nullptr_t refuse_modal_run(const std::string& why) {
  refuse(Refusal::NoWindow, why);
  return nullptr;
}

ModuleChoice choose_module_window() {
  const dialog::BackendProbes probes = platform_probes();
  std::optional<Backend> asked;
  // An empty setting counts as unset: `asked` stays empty and choose_backend picks without a
  // forced backend.
  if (const char* value = std::getenv(kBackendSetting); value != nullptr && *value != '\0') {
    asked = dialog::parse_backend(value);
    if (!asked) {
      return {std::nullopt, std::nullopt,
              std::string(kBackendSetting) + "='" + echoed(value) +
                  "' names no backend (accepted: " + dialog::built_backends(probes) + ")"};
    }
  }
  // Read once, so the choice and the run use the same script even if another thread sets a new one
  // in between.
  std::optional<dialog::EventScript> script = host_event_script();
  const dialog::BackendChoice choice = dialog::choose_backend(asked, script.has_value(), probes);
  if (!choice.backend) return {std::nullopt, std::nullopt, why_not(choice, asked)};
  // Headless without a script would wait for an answer nobody can give.
  if (*choice.backend == Backend::Headless && !script) {
    return {std::nullopt, std::nullopt,
            std::string(kBackendSetting) +
                "=headless and no event script is set (ZorrtUseEventScript)"};
  }
  return {choice.backend, std::move(script), {}};
}

std::unique_ptr<dialog::WindowSystem> make_module_window(InstanceHandle module,
                                                         dialog::FormRuntime& form) {
  ModuleChoice choice = choose_module_window();
  if (!choice.backend) return refuse_modal_run(choice.refusal);
  if (*choice.backend != Backend::Headless) return make_platform_window(*choice.backend, module);
  // Dereferencing the script is valid here because choose_module_window returns Headless only
  // together with a script.
  return std::make_unique<dialog::ScriptedWindowSystem>(std::move(*choice.script), form);
}

}  // namespace zortana::runtime
