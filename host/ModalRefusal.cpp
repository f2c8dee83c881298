/*
 * Routes each refusal to the calling thread's innermost catch, or to the host when none is open.
 * Catches form a per-thread chain through outer_, so they must end in reverse order on the thread
 * that made them.
 */
#include "host/ModalRefusal.h"

#include "host/HostMessages.h"

namespace zortana::runtime {
namespace {

// The innermost catch open on this thread, or null.
thread_local RefusalCatch* t_catch = nullptr;

}  // namespace

RefusalCatch::RefusalCatch() : outer_(t_catch) {
  t_catch = this;
}

RefusalCatch::~RefusalCatch() {
  t_catch = outer_;
}

void note_refusal(Refusal kind, const std::string& why) {
  // The first refusal wins; a later one is dropped.
  if (t_catch != nullptr && !t_catch->kind_) {
    t_catch->kind_ = kind;
    t_catch->why_ = why;
  }
}

void refuse(Refusal kind, const std::string& why) {
  if (t_catch != nullptr) {
    note_refusal(kind, why);
    return;
  }
  tell_host(std::string("zorrt: DoModal ") + (kind == Refusal::Failed ? "ended" : "refused") +
            ": " + why);
}

void note_events_ended() {
  if (t_catch != nullptr) t_catch->events_ended_ = true;
}

}  // namespace zortana::runtime
