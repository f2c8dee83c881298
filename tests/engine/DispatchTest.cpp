// The entry: routing, binding on the first delivery, the guard and failure reports.
#include <array>
#include <atomic>
#include <thread>

#include "events/ConstantArea.h"
#include "events/DeliveryFrame.h"
#include "events/Statements.h"
#include "events/StaticArea.h"
#include "procedures/Procedures.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/StubForm.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using record::Field;

// These tests withdraw, replace and reload the record binding that the whole process shares, so
// each one must hand it back in a known state. Deliveries go through stub rather than the
// fixture's own form, which lets a test inspect the raw calls that reach the form runtime.
class DispatchTest : public EngineTest {
 protected:
  ~DispatchTest() override {
    // Leave the module bound to the shared record for the next test.
    runtime::RecordRegistry::instance().withdraw(record::kRecordName);
    // shared_record() shares its buffer once per process, behind a static, and would not share it
    // again for a later test. The name is withdrawn first because a test may have left it pointing
    // at its own local storage.
    runtime::RecordRegistry::instance().share(record::kRecordName, bytes);
    // Reloading clears the bound address, so the next delivery has to look the record up again
    // instead of keeping what this test bound.
    events::reload_static_area();
  }
  StubForm stub;
};

TEST_F(DispatchTest, OnlyTheRoutedCombinationsRunAProcedure) {
  struct Case {
    std::int32_t control, event;
    // The count tells a routed pair from an ignored one: 0 means that no procedure reached the
    // form runtime.
    std::size_t calls;  // operations the procedure performs with a blank record
  };
  const std::int32_t form_id = dialog::control_id(Control::Form);
  const std::int32_t bt1 = dialog::control_id(Control::BT1);
  const std::int32_t timer = dialog::control_id(Control::TIMER);
  const Case cases[] = {
      {form_id, dialog::kEventOpened, 32},
      {bt1, dialog::kEventClick, 2},
      {dialog::control_id(Control::BT3), dialog::kEventClick, 2},
      {timer, dialog::kEventTick, 5},  // remaining 0 -> -1: a timeout
      {form_id, dialog::kEventClick, 0},
      {bt1, dialog::kEventOpened, 0},
      {timer, dialog::kEventClick, 0},
      {dialog::control_id(Control::TEXTO1), dialog::kEventClick, 0},
      {dialog::control_id(Control::CHECK1), dialog::kEventClick, 0},
      {0, dialog::kEventOpened, 0},
      {-1, -1, 0},
  };
  for (const auto& c : cases) {
    // Every case starts from a blank record, because procedures write to it and the counts hold
    // only for blank fields. The tick's count, for one, needs the countdown to start at 0.
    bytes = record::blank_record();
    stub.count = 0;
    const std::int32_t result = stub.deliver(c.control, c.event);
    EXPECT_EQ(stub.count, c.calls) << std::hex << c.control << " " << c.event;
    // A pair that routes nowhere is not an error: the entry returns 0 for it, as it does for a
    // routed one, and the active mark is clear afterwards in both cases.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(events::static_area().header.active_mark, 0);
  }
  EXPECT_TRUE(reported().empty());
}

TEST_F(DispatchTest, FirstDeliveryBindsWhateverItsEventAndAWithdrawnRecordIsLeftAlone) {
  // Drops the binding an earlier test may have left, so that the tick below really is the first
  // delivery after a load.
  events::reload_static_area();
  EXPECT_EQ(events::static_area().header.record_address, nullptr);
  set(Field::COUNTDOWN_SECONDS, 0);
  stub.deliver(dialog::control_id(Control::TIMER), dialog::kEventTick);  // a tick first
  EXPECT_EQ(events::static_area().header.initialised_mark, 4);
  EXPECT_EQ(events::static_area().header.record_address, bytes.data());
  // The countdown went from 0 to -1, which sets the timeout field. Finding it in this record shows
  // that binding came before the procedure ran, within the same delivery.
  EXPECT_EQ(rec.unsigned_integer(Field::ANSWER_TIMEOUT), 1);  // the tick ran on the bound record

  // The host takes its record back and shares other storage: later deliveries write
  // there, never into the bytes it took back.
  record::RecordBuffer other = record::blank_record();
  runtime::RecordRegistry::instance().withdraw(record::kRecordName);
  runtime::RecordRegistry::instance().share(record::kRecordName, other);
  stub.deliver(dialog::control_id(Control::BT2), dialog::kEventClick);
  // get() reads the bytes taken back, which must still hold 0, while the 2 written by BT2 is found
  // only in the other storage.
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 0);
  EXPECT_EQ(record::ExchangeRecord(other.data()).integer(Field::ANSWER_BUTTON), 2);

  // Withdrawn and not shared again: nothing runs, nothing is written.
  runtime::RecordRegistry::instance().withdraw(record::kRecordName);
  // A full copy, so that a stray write anywhere in the withdrawn record shows up, not just one in
  // the answer field.
  const auto before = other;
  stub.deliver(dialog::control_id(Control::BT1), dialog::kEventClick);
  EXPECT_EQ(events::static_area().header.record_address, nullptr);
  EXPECT_EQ(other, before);

  // Shared again, with nothing withdrawn in between: the next delivery binds it.
  runtime::RecordRegistry::instance().share(record::kRecordName, other);
  stub.deliver(dialog::control_id(Control::BT1), dialog::kEventClick);
  EXPECT_EQ(events::static_area().header.record_address, other.data());
  EXPECT_EQ(record::ExchangeRecord(other.data()).integer(Field::ANSWER_BUTTON), 1);
}

TEST_F(DispatchTest, NamesSharedAndWithdrawnOnAnotherThreadLeaveTheBindingAlone) {
  stub.open();
  std::atomic<bool> done{false};
  std::thread host([&done] {
    std::array<std::byte, 4> storage{};
    // Each turn shares one name and withdraws the other: turn 0 shares B and withdraws A, turn 1
    // shares A and withdraws B. The registry therefore keeps changing while the record's own name
    // is never touched.
    for (int i = 0; !done; ++i) {
      runtime::RecordRegistry::instance().share(i % 2 ? "T_CHURN_A" : "T_CHURN_B", storage);
      runtime::RecordRegistry::instance().withdraw(i % 2 ? "T_CHURN_B" : "T_CHURN_A");
    }
    // The last turn leaves one of the names shared, and which one depends on when the loop
    // stopped. Both are withdrawn before storage, which is local to this thread, goes away.
    runtime::RecordRegistry::instance().withdraw("T_CHURN_A");
    runtime::RecordRegistry::instance().withdraw("T_CHURN_B");
  });
  int misplaced = 0;
  for (int i = 0; i < 5000; ++i) {
    // Alternating the buttons makes the expected answer alternate between 1 and 2, and the field
    // is zeroed first, so an answer left from an earlier turn cannot pass for a new one.
    const Control button = i % 2 ? Control::BT1 : Control::BT2;
    set(Field::ANSWER_BUTTON, 0);
    stub.deliver(dialog::control_id(button), dialog::kEventClick);
    if (events::static_area().header.record_address != bytes.data() ||
        get(Field::ANSWER_BUTTON) != (i % 2 ? 1 : 2)) {
      // Misses are counted and checked after the join. A fatal assertion inside the loop would
      // return while the thread is still joinable, and destroying such a thread terminates the
      // program.
      ++misplaced;
    }
  }
  // Must come before the join, since the other thread loops until it sees this flag.
  done = true;
  host.join();
  EXPECT_EQ(misplaced, 0);
}

TEST_F(DispatchTest, RecordOfAnotherLengthIsNeverBound) {
  // 100 bytes against the 575 the record descriptor gives. The name matches, so the length alone
  // is what keeps this storage from being bound.
  std::array<std::byte, 100> short_record{};
  events::reload_static_area();
  runtime::RecordRegistry::instance().withdraw(record::kRecordName);
  runtime::RecordRegistry::instance().share(record::kRecordName, short_record);
  stub.open();
  stub.deliver(dialog::control_id(Control::BT1), dialog::kEventClick);
  EXPECT_EQ(events::static_area().header.record_address, nullptr);
  EXPECT_EQ(stub.count, 0u);  // nothing ran, nothing was written anywhere
  EXPECT_TRUE(std::all_of(short_record.begin(), short_record.end(),
                          [](std::byte b) { return b == std::byte{0}; }));
}

TEST_F(DispatchTest, ArgumentsFourAndFiveChangeNothing) {
  int a = 1, b = 2;
  stub.deliver(dialog::control_id(Control::Form), dialog::kEventOpened, &a, &b);
  const std::size_t with = stub.count;
  // The stub keeps adding to its count across deliveries, so it is reset to make the second
  // opening comparable with the first.
  stub.count = 0;
  stub.open();
  EXPECT_EQ(stub.count, with);
}

TEST_F(DispatchTest, TextsTravelWholeInTheTextArea) {
  set_text(Field::CUSTOM_CAPTION_2, "Si ");
  set(Field::BUTTON_SET, 0);
  stub.open();
  const auto is_text = [](const StubCall& c) { return c.arg_type == 0x2014008; };
  std::vector<StubCall> texts;
  // Only the first count entries belong to this test's deliveries, so the copy stops there.
  std::copy_if(stub.calls.begin(), stub.calls.begin() + std::ptrdiff_t(stub.count),
               std::back_inserter(texts), is_text);
  for (const auto& t : texts) EXPECT_TRUE(t.text_tail_spaces);
  // BT1's caption is the whole ten-character field: the form runtime sees it followed
  // only by spaces, with no length.
  const auto caption = std::find_if(texts.begin(), texts.end(), [](const StubCall& c) {
    return c.control == Control::BT1 && c.descriptor.identifier == -518 && c.text_head[0] == 'S';
  });
  ASSERT_NE(caption, texts.end());
  // Twelve characters are read from a ten-character field: "Si", the field's own eight spaces, and
  // two more from the area behind it.
  EXPECT_EQ(std::string(caption->text_head.data(), 12), "Si          ");
  // The icon entry of 27 characters arrives with its trailing spaces.
  const auto picture = std::find_if(texts.begin(), texts.end(), [](const StubCall& c) {
    return c.descriptor.identifier == 0x7000001;
  });
  // The path has 19 characters and its entry pads it to 27. The 28th, also a space, already lies
  // beyond the entry.
  EXPECT_EQ(std::string(picture->text_head.data(), 28), "..\\Img\\Zor\\Nada.bmp         ");
}

TEST_F(DispatchTest, CallsCarryTheirIdentifiersKindsAndTypes) {
  set(Field::SOUND_ON, 1);
  set(Field::SOUND_KIND, 3);
  set(Field::COUNTDOWN_SECONDS, 1);
  set(Field::DEFAULT_BUTTON, 1);
  stub.open();
  stub.deliver(dialog::control_id(Control::TIMER), dialog::kEventTick);
  struct Expect {
    std::int32_t id, marker, kind, result_type, argc, arg_type;
  };
  // Sound, focus, timer start, colour and close, as they reach the runtime.
  const Expect expected[] = {
      {0x7000203, 0, 1, 0x400b, 1, 0x3014003}, {std::int32_t(0x80010007u), -1, 4, 0, 1, 0x201400b},
      {0x6000001, 0, 4, 0, 1, 0x201400b},      {std::int32_t(0x80012000u), -1, 1, 0, 0, 0},
      {-513, -1, 4, 0, 1, 0x2014003},          {0x700020e, 0, 1, 0x400b, 0, 0},
  };
  for (const auto& e : expected) {
    // The search matches on identifier and kind together, because one identifier may be invoked in
    // more than one way. It stops at the first match, and the remaining fields are compared on
    // that call.
    const auto found = std::find_if(
        stub.calls.begin(), stub.calls.begin() + std::ptrdiff_t(stub.count),
        [&](const StubCall& c) { return c.descriptor.identifier == e.id && c.kind == e.kind; });
    ASSERT_NE(found, stub.calls.begin() + std::ptrdiff_t(stub.count)) << std::hex << e.id;
    EXPECT_EQ(found->descriptor.marker, e.marker) << std::hex << e.id;
    EXPECT_EQ(found->result_type, e.result_type) << std::hex << e.id;
    // A result address is passed exactly when a result type is: 0x400b comes with one, 0 comes
    // without.
    EXPECT_EQ(found->result_address, e.result_type != 0) << std::hex << e.id;
    EXPECT_EQ(found->argc, e.argc) << std::hex << e.id;
    EXPECT_EQ(found->arg_type, e.arg_type) << std::hex << e.id;
  }
}

// A form runtime that, during the reset, tries to start the reset section again.
class ReentrantForm final : public dialog::OperationTarget {
 public:
  std::int32_t invoke(Control c, const dialog::OperationDescriptor& d, std::int32_t kind,
                      std::int32_t result_type, void* result, std::int32_t argc,
                      std::int32_t arg_type, const void* arg) override {
    // Set before the nested start, so that an invoke arriving from within it would go straight to
    // the inner form instead of nesting again.
    if (!reentered) {
      reentered = true;
      auto* frame = reinterpret_cast<events::DeliveryFrame*>(
          runtime::ProcedureRuntime::instance().current_frame());
      // The outer delivery is already inside this procedure, so the guard refuses the second
      // start. Control does not come back here, and the call to the inner form below is not
      // reached for this operation.
      events::run_procedure(*frame, events::Procedure::VACIAR, 240, &procedures::VACIAR);
    }
    return inner.invoke(c, d, kind, result_type, result, argc, arg_type, arg);
  }
  std::int32_t check_get(Control c, std::int16_t* s) override { return inner.check_get(c, s); }
  std::int32_t check_set(Control c, const std::int16_t* s) override {
    return inner.check_set(c, s);
  }
  StubForm inner;
  bool reentered = false;
};

TEST_F(DispatchTest, GuardRefusesARunningProcedureAndTheDeliveryEndsInOrder) {
  ReentrantForm reentrant;
  std::array<dialog::FormObject, dialog::kControlCount> objects{};
  dialog::ObjectTable table{};
  for (Control c : dialog::kAllControls) {
    // Objects are stored by index_of, while the table the entry reads is ordered by
    // object_table_position. Every entry leads to the same reentrant target, whichever control is
    // addressed.
    objects[dialog::index_of(c)] = {&reentrant, c};
    table[dialog::object_table_position(c)] = &objects[dialog::index_of(c)];
  }
  const std::int32_t cid = dialog::control_id(Control::Form), eid = dialog::kEventOpened;
  events::entry(table.data(), &cid, &eid, nullptr, nullptr);
  EXPECT_EQ(runtime::ProcedureRuntime::instance().guard_refusals(), 1u);
  // The delivery ended at the refusal: not even the operation in flight was carried out.
  EXPECT_EQ(reentrant.inner.count, 0u);
  // A refusal by the guard is counted separately and files no failure report.
  EXPECT_TRUE(reported().empty());
  EXPECT_EQ(events::static_area().header.active_mark, 0);
  EXPECT_EQ(runtime::ProcedureRuntime::instance().current_frame(), nullptr);
  // The next delivery starts clean.
  runtime::ProcedureRuntime::instance().clear_reports();
  stub.open();
  EXPECT_TRUE(reported().empty());
  EXPECT_EQ(runtime::ProcedureRuntime::instance().current_frame(), nullptr);
}

TEST_F(DispatchTest, ReportNamesStatementAndProcedureAndClearsTheMark) {
  stub.open();
  stub.refuse_all = true;
  // Clears anything filed so far, so that the reports examined below come from the click alone.
  runtime::ProcedureRuntime::instance().clear_reports();
  stub.deliver(dialog::control_id(Control::BT2), dialog::kEventClick);
  // A reference to the live list, not a copy, which is why the check at the end of the test can
  // use it again after the reports are cleared.
  const auto& reports = runtime::ProcedureRuntime::instance().reports();
  ASSERT_EQ(reports.size(), 2u);
  // One report for each refused operation, in the order they ran: the refusal at 121 did not keep
  // the procedure from going on to 129.
  EXPECT_EQ(reports[0].statement, 121u);
  EXPECT_EQ(reports[1].statement, 129u);
  EXPECT_EQ(reports[1].procedure, "OnBt2Click");
  // Two deliveries in a row: the second starts with every record clear.
  stub.refuse_all = false;
  runtime::ProcedureRuntime::instance().clear_reports();
  stub.deliver(dialog::control_id(Control::BT2), dialog::kEventClick);
  EXPECT_TRUE(reports.empty());
}

TEST_F(DispatchTest, DescriptorsHoldTheirFixedValues) {
  // The values are spelled out as literals, so a change in the constant area fails here even if
  // the code that reads it changes along with it.
  const auto& d = events::constant_area().record;
  EXPECT_EQ(d.count, 1u);
  EXPECT_EQ(d.address_position, 24u);
  EXPECT_EQ(d.name_position, 140u);
  EXPECT_EQ(d.length, 575u);
  EXPECT_EQ(d.name_view(), "WK_ZORTANA");
  EXPECT_EQ(d.end, 0);
  EXPECT_EQ(events::program_descriptor().name, "F-ZOR");
}

}  // namespace
}  // namespace zortana::testing
