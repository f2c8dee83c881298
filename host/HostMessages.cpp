#include "host/HostMessages.h"

#include "runtime/RecursiveLock.h"
#include "zortana/mzor.h"

namespace zortana::runtime {
namespace {

// The host's handler and its context, changed together. Recursive: a handler may call
// zorrt again (and be told of a refusal there).
struct Handler {
  RecursiveLock lock;
  ZorrtMessageHandler call = nullptr;
  void* context = nullptr;
};

Handler& handler() {
  static Handler h;
  return h;
}

}  // namespace

void tell_host(const std::string& line) {
  Handler& h = handler();
  // Held while the handler runs: once ZorrtSetMessageHandler returns, the previous
  // handler is not running and is not called again.
  const RecursiveLock::Held held(h.lock);
  if (h.call != nullptr) {
    h.call(line.c_str(), h.context);
  } else {
    write_standard_error(line);
  }
}

}  // namespace zortana::runtime

extern "C" void ZorrtSetMessageHandler(ZorrtMessageHandler handler, void* context) {
  zortana::runtime::Handler& h = zortana::runtime::handler();
  const zortana::runtime::RecursiveLock::Held held(h.lock);
  h.call = handler;
  h.context = handler != nullptr ? context : nullptr;
  if (handler == nullptr) zortana::runtime::take_standard_error();
}
