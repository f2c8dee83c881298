#include "host/ModalRefusal.h"

#include <cstdio>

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

void refuse(Refusal kind, const std::string& why) {
  if (t_catch != nullptr) {
    if (!t_catch->kind_) {
      t_catch->kind_ = kind;
      t_catch->why_ = why;
    }
    return;
  }
  // DoModal's answer while another run is open is a plain false, as documented.
  if (kind == Refusal::Busy) return;
  std::fprintf(stderr, "zorrt: DoModal %s: %s\n", kind == Refusal::Failed ? "ended" : "refused",
               why.c_str());
}

void note_events_ended() {
  if (t_catch != nullptr) t_catch->events_ended_ = true;
}

}  // namespace zortana::runtime
