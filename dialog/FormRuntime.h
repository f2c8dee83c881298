#pragma once
// The form runtime: holds the form F-ZOR and its controls, opens it modally,
// delivers its events through the module's entry and carries out every control
// operation on the dialog model and, when one is attached, on a real window.

#include <cstdint>
#include <vector>

#include "dialog/DialogModel.h"
#include "dialog/ObjectTable.h"
#include "dialog/OperationRecord.h"
#include "dialog/RefusalRules.h"
#include "dialog/WindowSystem.h"

namespace zortana::dialog {

inline constexpr std::int32_t kEventOpened = 0x7000100;
inline constexpr std::int32_t kEventClick = -600;
inline constexpr std::int32_t kEventTick = 0x6000003;

// Told of every delivery and operation, in order.
class FormObserver {
 public:
  virtual ~FormObserver() = default;
  virtual void on_delivery(std::int32_t /*control_id*/, std::int32_t /*event_id*/) {}
  virtual void on_operation(const OperationRecord&) {}
  virtual void on_modal_end(ModalEnd) {}
};

class FormRuntime final : public FormEvents, public OperationTarget {
 public:
  explicit FormRuntime(EntryPoint entry, WindowSystem* window = nullptr);
  FormRuntime(const FormRuntime&) = delete;
  FormRuntime& operator=(const FormRuntime&) = delete;

  // Opens the form modally from its design state and returns when the modal run ends.
  // Without a window system the run ends right after the opened event. A form that its
  // opened event closed ends here as Deactivated; the window system's run is not called.
  ModalEnd do_modal();

  // FormEvents. Ticks are delivered only while the form is open and TIMER runs;
  // nothing at all is delivered once the form is closed.
  void deliver(std::int32_t control_id, std::int32_t event_id) override;
  void check_changed(std::int16_t state) override;
  bool is_open() const override { return open_; }
  // A delivery whatever the timer state, while the form is open: the opened event, and
  // the scripted deliveries of the headless backend (they reach late-tick paths).
  void deliver_raw(std::int32_t control_id, std::int32_t event_id);

  // The calls the procedures make, through the runtime services.
  std::int32_t invoke(Control c, const OperationDescriptor& d, std::int32_t kind,
                      std::int32_t result_type, void* result, std::int32_t argc,
                      std::int32_t arg_type, const void* arg) override;
  std::int32_t check_get(Control c, std::int16_t* state) override;
  std::int32_t check_set(Control c, const std::int16_t* state) override;

  const DialogModel& model() const { return model_; }
  RefusalRules& refusals() { return refusals_; }
  // The operation log: every operation carried out since the last clear_log, kept only
  // while keep_log(true) asks for it (tests and checks read it back). Otherwise nothing
  // is kept, so a form that lives for many openings or a long countdown does not grow;
  // an observer still sees every operation as it happens.
  void keep_log(bool on) { keep_log_ = on; }
  const std::vector<OperationRecord>& log() const { return log_; }
  void clear_log() { log_.clear(); }
  void set_observer(FormObserver* observer) { observer_ = observer; }
  void set_window(WindowSystem* window) { window_ = window; }
  const ObjectTable& objects() const { return table_; }
  std::size_t openings() const { return openings_; }

 private:
  std::int32_t carry_out(OperationRecord op);
  void commit(const OperationRecord& op);

  EntryPoint entry_;
  WindowSystem* window_;
  DialogModel model_;
  std::array<FormObject, kControlCount> objects_{};
  ObjectTable table_{};
  RefusalRules refusals_;
  std::vector<OperationRecord> log_;
  bool keep_log_ = false;
  FormObserver* observer_ = nullptr;
  bool open_ = false;
  std::size_t openings_ = 0;
};

}  // namespace zortana::dialog
