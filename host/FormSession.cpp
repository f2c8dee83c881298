#include "host/FormSession.h"

#include <cstdio>
#include <exception>

#include "dialog/Operation.h"
#include "host/ModalRefusal.h"
#include "host/ModuleWindow.h"
#include "runtime/RecordRegistry.h"
#include "zortana/mzor.h"

namespace zortana::runtime {
namespace {

// Whether a modal run is open anywhere in the process.
std::atomic<bool> g_modal_open{false};

// A mark that names the calling thread (the address of a thread-local object: the
// Windows tool chain's std::thread gives no usable identifiers).
const void* this_thread_mark() {
  thread_local const char mark = 0;
  return &mark;
}

// Why the dialog could not bind the exchange record, in one line; empty when it can.
// Without this check the dialog would open on no record at all, a blank window waiting
// for a person whose answer goes nowhere.
std::string record_refusal() {
  const auto length = RecordRegistry::instance().shared_length(mzor::kRecordName);
  char line[200];
  if (!length) {
    std::snprintf(line, sizeof line,
                  "no record %s is shared (share its %zu bytes with ZorrtShareRecord first)",
                  mzor::kRecordName, mzor::kRecordLength);
    return line;
  }
  if (*length != mzor::kRecordLength) {
    std::snprintf(line, sizeof line, "the record %s is shared with %zu bytes; it has exactly %zu",
                  mzor::kRecordName, *length, mzor::kRecordLength);
    return line;
  }
  return {};
}

}  // namespace

template <typename Use>
bool FormSession::with_form(Use use) {
  if (runner_.load() == this_thread_mark()) return use();  // called from within its own run
  const Held held(lock_);
  if (runner_.load() != nullptr) return false;  // a run on another thread owns the form
  return use();
}

bool FormSession::do_modal(std::string* refusal) {
  if (g_modal_open.exchange(true)) {
    // A plain false, as documented.
    note_refusal(Refusal::Busy, "a dialog is open already in this process");
    return false;
  }
  // Ends the claim on every way out, a thrown exception included.
  struct Claim {
    FormSession& session;
    ~Claim() {
      session.form_.set_window(nullptr);
      session.window_.reset();
      {
        const Held held(session.lock_);
        session.runner_.store(nullptr);
      }
      g_modal_open.store(false);
    }
  };
  if (std::string why = record_refusal(); !why.empty()) {
    g_modal_open.store(false);
    if (refusal != nullptr) {
      *refusal = "DoModal refused: " + why;
    } else {
      refuse(Refusal::NoRecord, why);
    }
    return false;
  }
  {
    const Held held(lock_);
    runner_.store(this_thread_mark());
  }
  const Claim claim{*this};
  window_ = make_module_window(module_, form_);
  if (!window_) {
    // Its line is told already; this names the refusal should none have been.
    note_refusal(Refusal::NoWindow, "no window system could start");
    return false;
  }
  form_.set_window(window_.get());
  try {
    const dialog::ModalEnd end = form_.do_modal();
    if (end == dialog::ModalEnd::ScriptEnded) note_events_ended();
    return end == dialog::ModalEnd::Deactivated;
  } catch (const std::exception& e) {
    // A window system that fails on the way (a terminal that cannot start) ends the run
    // unanswered; nothing is thrown across the host's call.
    refuse(Refusal::Failed, e.what());
    close_form();
    return false;
  }
}

std::int32_t FormSession::close_form() {
  std::int16_t result = 0;
  const auto& d = dialog::descriptor(dialog::Operation::Deactivate);
  return form_.invoke(dialog::Control::Form, d, std::int32_t(dialog::InvokeKind::Call),
                      dialog::kResultBooleanByRef, &result, 0, 0, nullptr);
}

bool FormSession::deactivate() {
  return with_form([this] {
    if (!form_.is_open()) return false;
    return close_form() == 0;
  });
}

bool FormSession::any_open() {
  return g_modal_open.load();
}

bool FormSession::is_open() {
  return with_form([this] { return form_.is_open(); });
}

}  // namespace zortana::runtime
