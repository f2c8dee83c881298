/*
 * Runs the module's form once on the caller's record and turns the outcome into one int.
 * show_dialog makes the form, shares the record, opens a RefusalCatch and calls DoModal, then
 * reads refusals first and the record's answer fields last. Every refusal goes through refused(),
 * which leaves its text in a per-thread string, so last_show_error must be called on the same
 * thread.
 */
#include "host/ShowDialog.h"

#include <memory>
#include <utility>

#include "host/FormSession.h"
#include "host/ModalRefusal.h"
#include "host/ModuleForm.h"
#include "host/ModuleWindow.h"
#include "runtime/RecordRegistry.h"
#include "zortana/zortana.h"

namespace zortana::runtime {
namespace {

thread_local std::string t_last_error;

int refused(int status, std::string why) {
  t_last_error = std::move(why);
  return status;
}

int status_of(Refusal kind) {
  switch (kind) {
    case Refusal::Busy:
      return ZORTANA_ERROR_BUSY;
    case Refusal::NoRecord:
      return ZORTANA_ERROR_RECORD_IN_USE;
    case Refusal::NoWindow:
      return ZORTANA_ERROR_NO_WINDOW;
    case Refusal::Failed:
      break;
  }
  return ZORTANA_ERROR_FAILED;
}

struct ReleaseForm {
  void operator()(mzor::MethodSet* form) const { form->Release(); }
};

// The caller's record shared as WK_ZORTANA for one run, and withdrawn after it unless
// the host had shared that very storage itself.
class RunShare {
 public:
  // When the host already shares this very storage, nothing is shared again and the destructor
  // leaves the host's sharing alone. Otherwise shared_ tells whether ZorrtShareRecord took the
  // record.
  explicit RunShare(unsigned char* record)
      : host_shared_(
            RecordRegistry::instance().acquire(mzor::kRecordName, mzor::kRecordLength).address ==
            reinterpret_cast<std::byte*>(record)),
        shared_(host_shared_ ||
                ZorrtShareRecord(mzor::kRecordName, record, mzor::kRecordLength) == 0) {}
  ~RunShare() {
    if (shared_ && !host_shared_) ZorrtWithdrawRecord(mzor::kRecordName);
  }
  RunShare(const RunShare&) = delete;
  RunShare& operator=(const RunShare&) = delete;

  bool shared() const { return shared_; }

 private:
  // Declared before shared_, whose initialiser reads it; members are initialised in this order.
  bool host_shared_;
  bool shared_;
};

long field(const unsigned char* record, zortana_field which) {
  long value = 0;
  zortana_record_get_int(record, which, &value);
  return value;
}

// How a run ended, from DoModal's answer and the answer fields the dialog wrote before
// it closed itself.
int ending(const unsigned char* record, bool closed_itself) {
  // Without a true answer from DoModal the answer fields are not looked at. After that a nonzero
  // timeout field wins over any button; with timeout 0, a button in the accepted range is returned
  // as its own number, and one outside it becomes an internal error.
  if (!closed_itself) return ZORTANA_CLOSED;
  if (field(record, ZORTANA_FIELD_ANSWER_TIMEOUT) != 0) return ZORTANA_TIMED_OUT;
  const long button = field(record, ZORTANA_FIELD_ANSWER_BUTTON);
  if (button >= ZORTANA_BUTTON_1 && button <= ZORTANA_BUTTON_3) return int(button);
  return refused(ZORTANA_ERROR_INTERNAL, "the dialog closed itself, but ANSWER_BUTTON holds " +
                                             std::to_string(button) + " and ANSWER_TIMEOUT 0");
}

}  // namespace

int show_dialog(unsigned char* record, const std::vector<std::string>& places,
                const std::string& no_places_why) {
  t_last_error.clear();
  if (record == nullptr) return refused(ZORTANA_ERROR_NULL_RECORD, "the record is a null pointer");
  if (places.empty()) return refused(ZORTANA_ERROR_NO_MODULE, no_places_why);
  std::string why;
  const std::unique_ptr<mzor::MethodSet, ReleaseForm> form(open_module_form(places, why));
  if (!form) return refused(ZORTANA_ERROR_NO_MODULE, why);
  // Made after the form, so it is destroyed first: the record is withdrawn before the form is
  // released.
  const RunShare share(record);
  if (!share.shared()) {
    // Most often the record of a dialog open on another thread.
    if (FormSession::any_open()) {
      return refused(ZORTANA_ERROR_BUSY, "a dialog is open already in this process");
    }
    return refused(ZORTANA_ERROR_RECORD_IN_USE,
                   "the record WK_ZORTANA is shared with other storage already (by "
                   "ZorrtShareRecord); withdraw it first or pass that storage");
  }
  // Must be open before DoModal, or a refusal would go to the host as a line and the run would
  // look merely closed.
  const RefusalCatch caught;
  mzor::VariantBool answered = mzor::kFalse;
  form->DoModal(&answered);
  // Checked before the answer, since a refused run can also leave `answered` false, which ending()
  // would report as ZORTANA_CLOSED.
  if (caught.kind()) return refused(status_of(*caught.kind()), caught.why());
  t_last_error.clear();  // a call refused on this thread during the run said its part
  if (caught.events_ended()) return ZORTANA_EVENTS_ENDED;
  return ending(record, answered == mzor::kTrue);
}

int prepare_dialog() {
  t_last_error.clear();
  PrepareResult result = prepare_module_window();
  switch (result.outcome) {
    case Preparation::Started:
      return ZORTANA_PREPARED;
    case Preparation::NothingToPrepare:
      return ZORTANA_NOTHING_TO_PREPARE;
    case Preparation::Refused:
      return refused(ZORTANA_ERROR_NO_WINDOW, std::move(result.why));
    case Preparation::NoThread:
      break;
  }
  return refused(ZORTANA_ERROR_FAILED, std::move(result.why));
}

const std::string& last_show_error() {
  return t_last_error;
}

}  // namespace zortana::runtime
