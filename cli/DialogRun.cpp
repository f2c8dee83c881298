#include "cli/DialogRun.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "cli/CliError.h"
#include "cli/FormPicture.h"
#include "cli/LostWindow.h"
#include "cli/OutputsApart.h"
#include "cli/RecordFile.h"
#include "cli/RecordLock.h"
#include "cli/RecordStreams.h"
#include "cli/StandardOutput.h"
#include "cli/StopSignals.h"
#include "cli/TraceFile.h"
#include "cli/TraceWriter.h"
#include "dialog/FormRuntime.h"
#include "dialog/headless/ScriptedWindowSystem.h"
#include "events/Entry.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"

namespace zortana::cli {
namespace {

using record::Field;

// Gives backend trouble one form and status 69, for example "--backend qt: cannot start".
CliError backend_failure(Backend backend, const std::string& why) {
  return CliError(kExitUnavailable, "--backend " + std::string(backend_name(backend)) + ": " + why);
}

std::unique_ptr<dialog::WindowSystem> start_window(Backend backend, const Options& o) {
  std::unique_ptr<dialog::WindowSystem> window;
  try {
    window = make_window_system(backend, o.window);
  } catch (const std::exception& e) {
    throw backend_failure(backend, e.what());
  }
  // A backend may also fail by returning null. The check stands outside the try block because its
  // CliError is a std::exception too and would be wrapped a second time.
  if (!window) throw backend_failure(backend, "cannot start");
  return window;
}

// The modal run: a headless run plays its script (reopening at "open" tokens), a window
// run is one modal run. A backend that fails on the way ends it as an unavailable one.
dialog::ModalEnd play(Backend backend, const Options& o, dialog::FormRuntime& form) {
  try {
    if (backend == Backend::Headless) {
      // Headless without a script plays an empty one.
      dialog::ScriptedWindowSystem scripted(o.events.value_or(dialog::EventScript{}), form);
      return scripted.play();
    }
    const auto window = start_window(backend, o);
    form.set_window(window.get());
    // Declared after window, so it is destroyed first: the form drops its pointer before the
    // window goes, also when do_modal throws.
    struct Detach {
      dialog::FormRuntime& form;
      ~Detach() { form.set_window(nullptr); }
    } detach{form};
    const LostWindowWatch watch(backend == Backend::Qt, backend_name(backend));
    return form.do_modal();
  } catch (const CliError&) {
    // These already carry their wording and status. Without this handler the next one would catch
    // them and add the "--backend" prefix again.
    throw;
  } catch (const std::exception& e) {
    throw backend_failure(backend, e.what());
  }
}

// Runs the form; with picture, leaves the final form there as --show prints it.
dialog::ModalEnd open_dialog(Backend backend, const Options& o, record::RecordBuffer& record,
                             TraceWriter* trace, std::string* picture) {
  // Must come before the form runs, because the procedures work on the record registered under
  // this name.
  if (runtime::RecordRegistry::instance().share(record::kRecordName, record) !=
      runtime::RecordStatus::Ok) {
    throw CliError(kExitInternal, "cannot share the record " + std::string(record::kRecordName));
  }
  dialog::FormRuntime form(&events::entry);
  for (const auto& rule : o.refusals) form.refusals().add(rule);
  // The trace writer lives shorter than the procedure runtime.
  struct ObserverReset {
    // The runtime is a singleton that outlives this call, so the reset has to happen on exceptions
    // as well. Without a trace it merely sets null.
    ~ObserverReset() { runtime::ProcedureRuntime::instance().set_observer(nullptr); }
  } reset_observer;
  if (trace != nullptr) {
    form.set_observer(trace);
    runtime::ProcedureRuntime::instance().set_observer(trace);
  }
  const dialog::ModalEnd end = play(backend, o, form);
  // Taken after play but while the form still exists, since the model belongs to it.
  if (picture != nullptr) *picture = form_picture(form.model());
  return end;
}

// How the run ended and what the record says, for a message: "button 2 was pressed
// (ANSWER_BUTTON 2, ANSWER_CHECK 0, ANSWER_TIMEOUT 0)".
std::string answer_words(Ended e, const record::RecordBuffer& bytes) {
  auto copy = bytes;
  const record::ExchangeRecord r(copy.data());
  std::string how;
  switch (e) {
    case Ended::Press:
      how = "button " + std::to_string(r.integer(Field::ANSWER_BUTTON)) + " was pressed";
      break;
    case Ended::Timeout:
      how = "the countdown ran out";
      break;
    case Ended::Closed:
      how = "the window was closed without an answer";
      break;
    case Ended::Open:
      how = "the events were used up with the form open";
      break;
  }
  return how + " (ANSWER_BUTTON " + std::to_string(r.integer(Field::ANSWER_BUTTON)) +
         ", ANSWER_CHECK " + std::to_string(r.integer(Field::ANSWER_CHECK)) + ", ANSWER_TIMEOUT " +
         std::to_string(r.unsigned_integer(Field::ANSWER_TIMEOUT)) + ")";
}

// The record a run starts from, read under the lock when it is written back (an --out
// file is a new output, replaced whatever it holds; standard input has no file to lock).
// A run that waited for the lock may read while the run before it puts its new record in
// place (on Windows that one lets go just before): it reads again.
record::RecordBuffer locked_record(const Options& o, std::optional<RecordLock>& lock) {
  if (!o.record_path || o.out_path || record_from_standard_input(o)) return build_record(o);
  for (;;) {
    lock.emplace(*o.record_path, o.wait_lock ? LockWait::Wait : LockWait::Refuse);
    record::RecordBuffer record = build_record(o);
    if (!o.wait_lock) {
      lock->check_read();
      return record;
    }
    if (lock->unchanged()) return record;
    lock.reset();
  }
}

}  // namespace

std::string_view ended_name(Ended e) {
  switch (e) {
    case Ended::Press:
      return "press";
    case Ended::Timeout:
      return "timeout";
    case Ended::Closed:
      return "closed";
    case Ended::Open:
      return "open";
  }
  return "open";
}

Ended ended_from(dialog::ModalEnd end, const record::RecordBuffer& bytes) {
  // ExchangeRecord is built over a mutable pointer, so the const bytes are copied first. The other
  // readers below do the same.
  auto copy = bytes;
  const record::ExchangeRecord r(copy.data());
  switch (end) {
    case dialog::ModalEnd::Deactivated:
      // A press and a timeout both deactivate the form, so only the record tells them apart: any
      // nonzero ANSWER_TIMEOUT counts as a timeout.
      return r.unsigned_integer(Field::ANSWER_TIMEOUT) != 0 ? Ended::Timeout : Ended::Press;
    case dialog::ModalEnd::Closed:
      return Ended::Closed;
    case dialog::ModalEnd::ScriptEnded:
      return Ended::Open;
  }
  return Ended::Open;
}

ExitStatus exit_status(Ended e, const record::RecordBuffer& bytes) {
  auto copy = bytes;
  const record::ExchangeRecord r(copy.data());
  switch (e) {
    case Ended::Press: {
      const auto button = r.integer(Field::ANSWER_BUTTON);
      // Buttons 1 to 3 equal their exit statuses, so 2 exits with 2. Any other value, such as 0 or
      // 4, becomes 70.
      return button >= 1 && button <= 3 ? ExitStatus(button) : kExitInternal;
    }
    case Ended::Timeout:
      return kExitTimeout;
    case Ended::Closed:
      return kExitClosed;
    case Ended::Open:
      return kExitStillOpen;
  }
  return kExitInternal;
}

// ANSWER_TIMEOUT is read unsigned, as in ended_from, so stored bytes FF FF print as 65535 and not
// -1.
std::string answer_json(Ended e, const record::RecordBuffer& bytes) {
  auto copy = bytes;
  const record::ExchangeRecord r(copy.data());
  return "{\"ANSWER_BUTTON\":" + std::to_string(r.integer(Field::ANSWER_BUTTON)) +
         ",\"ANSWER_CHECK\":" + std::to_string(r.integer(Field::ANSWER_CHECK)) +
         ",\"ANSWER_TIMEOUT\":" + std::to_string(r.unsigned_integer(Field::ANSWER_TIMEOUT)) +
         ",\"ended\":\"" + std::string(ended_name(e)) + "\"}";
}

record::RecordBuffer build_record(const Options& o) {
  record::RecordBuffer record = !o.record_path ? record::blank_record()
                                : record_from_standard_input(o)
                                    ? read_record_standard_input("--record -")
                                    : read_record_file(*o.record_path);
  for (const auto& w : o.writes) apply(w, record);
  if (o.labels) {
    const record::ExchangeRecord r(record.data());
    for (const auto& w : label_writes(*o.labels, r.integer(Field::BUTTON_SET))) apply(w, record);
  }
  return record;
}

int run_dialog(const Options& o) {
  refuse_outputs_on_record(o);
  if (record_from_standard_input(o)) require_record_input("--record -");
  const std::string_view record_output = record_to_standard_output(o);
  if (!record_output.empty()) require_record_output(record_output);
  const Backend backend = choose_backend(o.backend, o.events.has_value());
  std::optional<RecordLock> lock;
  record::RecordBuffer record = locked_record(o, lock);

  // Every output is prepared before the dialog, so a bad place costs no answer; the stop
  // handlers are in since main, so no signal on the way leaves a temporary file.
  std::unique_ptr<AtomicFile> out;
  const auto& target = o.out_path ? o.out_path : o.record_path;
  if (target && record_output.empty()) {
    out = std::make_unique<AtomicFile>(*target, record.data(), record.size());
  }
  TraceFile trace_file(o.trace_path, backend);
  std::optional<TraceWriter> trace;
  if (trace_file.file() != nullptr) trace.emplace(trace_file.file());

  std::string picture;
  const dialog::ModalEnd end =
      open_dialog(backend, o, record, trace ? &*trace : nullptr, o.show ? &picture : nullptr);
  // The record is the primary answer: it is written back even when a report fails, and
  // the first report that failed decides the exit status after.
  std::optional<CliError> report_failure;
  const auto report = [&](const auto& write) {
    try {
      write();
    } catch (const CliError& e) {
      if (!report_failure) report_failure = e;
    }
  };
  report([&] { trace_file.finish(trace ? trace->failure() : 0); });

  const bool written = !out || out->commit(record.data(), record.size(), lock ? &*lock : nullptr);
  if (!record_output.empty()) write_record_standard_output(record, record_output);
  const Ended ended = ended_from(end, record);
  if (o.show) report([&] { write_standard_output(picture, "--show"); });
  if (o.json) report([&] { write_standard_output(answer_json(ended, record) + "\n", "--json"); });
  // A record another program changed is left to it; the answer is said, never lost unseen.
  if (!written) {
    throw CliError(kExitChanged,
                   "record file '" + *o.record_path +
                       "' was changed by another program while the dialog was open, so it is "
                       "left as it is and the answer is not in it: " +
                       answer_words(ended, record));
  }
  if (report_failure) throw *report_failure;
  return exit_status(ended, record);
}

}  // namespace zortana::cli
