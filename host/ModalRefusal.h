#pragma once
// Why a modal run did not start or ended without the dialog's own answer, told once per
// run: to the calling thread's RefusalCatch while one is open (the C API hands it to
// its caller), else as one line to the host (host/HostMessages.h).

#include <optional>
#include <string>

namespace zortana::runtime {

enum class Refusal {
  Busy,      // a modal run is open already in this process
  NoRecord,  // no WK_ZORTANA of 575 bytes is shared
  NoWindow,  // no window system may be used (host/ModuleWindow.h)
  Failed,    // the window system failed during the run
};

// Tells the refusal `why` (one line, without "zorrt:") to the thread's innermost
// RefusalCatch, or tells it to the host when none is open.
void refuse(Refusal kind, const std::string& why);
// As refuse, but never printed: for a refusal that DoModal answers with a plain false, or
// one whose line was printed already.
void note_refusal(Refusal kind, const std::string& why);

// Tells the thread's innermost RefusalCatch that a run's event script ran out with the
// form still open; nothing when none is open (DoModal then answers a plain false).
void note_events_ended();

// Collects the refusals of the modal runs on the calling thread while it lives, in
// place of standard error, and whether a run's events ran out. Catches nest: the
// innermost one collects.
class RefusalCatch {
 public:
  RefusalCatch();
  ~RefusalCatch();
  RefusalCatch(const RefusalCatch&) = delete;
  RefusalCatch& operator=(const RefusalCatch&) = delete;

  // The first refusal caught, and its line; nothing and "" when none was.
  const std::optional<Refusal>& kind() const { return kind_; }
  const std::string& why() const { return why_; }
  bool events_ended() const { return events_ended_; }

 private:
  friend void note_refusal(Refusal kind, const std::string& why);
  // As refuse, but never printed: for a refusal that DoModal answers with a plain false, or
  // one whose line was printed already.
  void note_refusal(Refusal kind, const std::string& why);
  friend void note_events_ended();

  RefusalCatch* outer_;
  std::optional<Refusal> kind_;
  std::string why_;
  bool events_ended_ = false;
};

}  // namespace zortana::runtime
