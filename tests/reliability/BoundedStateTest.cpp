// What a long-lived form keeps: the operation log only when asked for, failure reports
// in fixed storage, nothing for ticks scripted while the timer is stopped, and no event
// script over 1 MiB. Memory itself is shown by bench/long_lived_host (figures, not tests).

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "dialog/FormRuntime.h"
#include "dialog/headless/EventScript.h"
#include "dialog/headless/ScriptedWindowSystem.h"
#include "events/Entry.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "tests/engine/EngineFixture.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using record::Field;
using runtime::ProcedureRuntime;
using runtime::ReportList;

// Counts what the form runtime tells its observers.
struct Counter final : dialog::FormObserver, runtime::RuntimeObserver {
  void on_operation(const dialog::OperationRecord&) override { ++operations; }
  void on_report(const runtime::FailureReport&) override { ++reports; }
  std::size_t operations = 0;
  std::size_t reports = 0;
};

void tick_once(dialog::FormRuntime& form) {
  form.deliver(dialog::control_id(Control::TIMER), dialog::kEventTick);
}

class BoundedState : public EngineTest {
 protected:
  ~BoundedState() override {
    ProcedureRuntime::instance().set_observer(nullptr);
    ProcedureRuntime::instance().clear_reports();
  }
};

TEST_F(BoundedState, OperationLogIsKeptOnlyWhenAskedFor) {
  struct Case {
    bool keep;
    int openings, ticks;
  };
  for (const Case c :
       {Case{false, 1, 0}, Case{false, 50, 200}, Case{true, 1, 0}, Case{true, 3, 20}}) {
    SCOPED_TRACE(::testing::Message() << "keep " << c.keep << ", " << c.openings << " openings, "
                                      << c.ticks << " ticks");
    set(Field::BUTTON_SET, 3);
    set(Field::COUNTDOWN_SECONDS, 30000);
    dialog::FormRuntime runtime(&events::entry);
    runtime.keep_log(c.keep);
    Counter seen;
    runtime.set_observer(&seen);
    for (int i = 0; i < c.openings; ++i) {
      runtime.do_modal();
      for (int k = 0; k < c.ticks; ++k) tick_once(runtime);
    }
    EXPECT_GT(seen.operations, 0u);
    // The observer (the command-line trace) sees every operation either way.
    EXPECT_EQ(runtime.log().size(), c.keep ? seen.operations : 0u);
  }
}

TEST_F(BoundedState, FailureReportsStayInFixedStorageAndObserversSeeAll) {
  Counter seen;
  ProcedureRuntime::instance().set_observer(&seen);
  set(Field::BUTTON_SET, 3);
  set(Field::COUNTDOWN_SECONDS, 30000);
  dialog::FormRuntime runtime(&events::entry);
  runtime.refusals().refuse_all();
  const ReportList& reports = ProcedureRuntime::instance().reports();
  const auto* storage = reports.begin();
  // Each opening reports dozens of refusals; openings that report nothing end the loop
  // after as many openings as reports are wanted instead of running on for ever.
  for (std::size_t opening = 0;
       seen.reports <= ReportList::kCapacity + 100 && opening <= ReportList::kCapacity + 100;
       ++opening) {
    runtime.do_modal();
  }
  ASSERT_GT(seen.reports, ReportList::kCapacity + 100);
  EXPECT_EQ(reports.size(), ReportList::kCapacity);
  EXPECT_EQ(reports.not_kept(), seen.reports - ReportList::kCapacity);
  EXPECT_EQ(reports.begin(), storage);  // never moved, so never grown
  // The first reports are the ones kept, in statement order of the first opening.
  EXPECT_EQ(reports[0].procedure, "VACIAR");
  ProcedureRuntime::instance().clear_reports();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(reports.not_kept(), 0u);
}

// Records what the scripted window delivers.
struct CountingEvents final : dialog::FormEvents {
  void deliver(std::int32_t, std::int32_t) override { ++delivered; }
  void check_changed(std::int16_t) override {}
  bool is_open() const override { return open; }
  std::size_t delivered = 0;
  bool open = true;
};

// An event entry that only counts its calls.
std::size_t g_entry_calls = 0;
std::int32_t counting_entry(dialog::ObjectRef const*, const std::int32_t*, const std::int32_t*,
                            void*, void*) {
  ++g_entry_calls;
  return 0;
}

TEST(ScriptedTicks, TicksWhileTheTimerIsStoppedOrTheFormClosedCostNothing) {
  struct Case {
    const char* script;
    bool timer_runs, open;
    std::size_t delivered;
  };
  const Case cases[] = {
      {"tick*1000000", false, true, 0}, {"tick*1000000,tick*1000000,tick", false, true, 0},
      {"tick*1000000", true, false, 0}, {"tick*5", true, true, 5},
      {"tick", true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    auto script = dialog::parse_event_script(c.script, &error);
    ASSERT_TRUE(script) << error;
    dialog::DialogModel model;
    model.state(Control::TIMER).timer_enabled = c.timer_runs;
    dialog::FormRuntime form(&counting_entry);
    dialog::ScriptedWindowSystem window(std::move(*script), form);
    window.open(model);
    CountingEvents events;
    events.open = c.open;
    window.run(events);
    EXPECT_EQ(events.delivered, c.delivered);
  }
}

TEST(ScriptedTicks, ARawDeliveryIsMadeWhateverTheTimerState) {
  std::string error;
  auto script = dialog::parse_event_script("deliver:TIMER:0x6000003", &error);
  ASSERT_TRUE(script) << error;
  dialog::FormRuntime form(&counting_entry);
  dialog::ScriptedWindowSystem window(std::move(*script), form);
  g_entry_calls = 0;
  EXPECT_EQ(window.play(), dialog::ModalEnd::ScriptEnded);
  EXPECT_FALSE(form.model().state(Control::TIMER).timer_enabled);
  EXPECT_EQ(g_entry_calls, 2u);  // the opened event, then the raw tick
}

TEST(ScriptedTicks, ACountdownStopsTakingTicksOnceItRanOut) {
  record::RecordBuffer& bytes = shared_record();
  bytes = record::blank_record();
  record::ExchangeRecord rec(bytes.data());
  rec.set_integer(Field::BUTTON_SET, 3);
  rec.set_integer(Field::COUNTDOWN_SECONDS, 3);
  std::string error;
  auto script = dialog::parse_event_script("tick*1000000", &error);
  ASSERT_TRUE(script) << error;
  dialog::FormRuntime runtime(&events::entry);
  dialog::ScriptedWindowSystem window(std::move(*script), runtime);
  struct Ticks final : dialog::FormObserver {
    void on_delivery(std::int32_t control, std::int32_t) override {
      if (control == dialog::control_id(Control::TIMER)) ++count;
    }
    std::size_t count = 0;
  } ticks;
  runtime.set_observer(&ticks);
  EXPECT_EQ(runtime.do_modal(), dialog::ModalEnd::Deactivated);
  EXPECT_EQ(ticks.count, 3u);  // 2, 1, then the timeout
  EXPECT_EQ(rec.unsigned_integer(Field::ANSWER_TIMEOUT), 1u);
}

TEST(EventScriptLength, OneMebibyteIsTheLongestScript) {
  // "tick," 209713 times is 1,048,565 bytes.
  std::string prefix;
  for (int i = 0; i < 209713; ++i) prefix += "tick,";
  struct Case {
    std::string script;
    bool accepted;
  };
  const Case cases[] = {
      {prefix + "tick*123456", true},    // exactly 1,048,576 bytes
      {prefix + "click:1,tick", false},  // 1,048,577 bytes, every token good
      {prefix + prefix, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.size());
    std::string error;
    const auto script = dialog::parse_event_script(c.script, &error);
    EXPECT_EQ(script.has_value(), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(error, "the script has " + std::to_string(c.script.size()) +
                           " bytes; at most 1048576 (1 MiB) are accepted");
    }
  }
}

}  // namespace
}  // namespace zortana::testing
