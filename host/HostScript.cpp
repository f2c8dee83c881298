/*
 * Holds the host's event script in parsed form behind one lock, shared by the setter and by the
 * modal runs that read it. Text is parsed before the lock is taken, and a script that fails to
 * parse returns -1 with the earlier one still in use.
 */
#include "host/HostScript.h"

#include <string>
#include <string_view>
#include <utility>

#include "host/HostMessages.h"
#include "runtime/Lock.h"
#include "zortana/mzor.h"

namespace zortana::runtime {
namespace {

// Parsed once when the host sets it.
struct HostScript {
  Lock lock;
  std::optional<dialog::EventScript> script;
};
HostScript& shared_script() {
  static HostScript shared;
  return shared;
}

}  // namespace

std::optional<dialog::EventScript> host_event_script() {
  HostScript& shared = shared_script();
  const Held held(shared.lock);
  return shared.script;
}

}  // namespace zortana::runtime

extern "C" int ZorrtUseEventScript(const char* script) {
  using namespace zortana;
  std::optional<dialog::EventScript> parsed;
  // Null and "" both leave `parsed` empty, so the store below clears the script in use.
  const std::string_view text = script != nullptr ? script : "";
  if (!text.empty()) {
    std::string error;
    parsed = dialog::parse_event_script(text, &error);
    if (!parsed) {
      runtime::tell_host("zorrt: event script refused: " + error);
      return -1;
    }
  }
  runtime::HostScript& shared = runtime::shared_script();
  const runtime::Held held(shared.lock);
  shared.script = std::move(parsed);
  return 0;
}
