// Button responses and the countdown tick.
#include "events/StaticArea.h"
#include "tests/engine/EngineFixture.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using dialog::Operation;
using record::Field;
using Ops = std::vector<std::string>;

class ResponseTest : public EngineTest {
 protected:
  // The answers start at 9 so that a test can tell a field written as 0 from one left alone.
  // Button set 2 shows all three buttons.
  ResponseTest() {
    set(Field::BUTTON_SET, 2);
    set(Field::ANSWER_BUTTON, 9);
    set(Field::ANSWER_CHECK, 9);
    set(Field::ANSWER_TIMEOUT, 9);
  }
  // The log position before an event; ops_from with this value gives only what that event logged.
  std::size_t mark() const { return form.log().size(); }
};

// A click reads the check box first and deactivates the form last. It also writes 0 to the timeout
// answer, which is why the loop puts the 9 back, and the dialog has to be opened again for each
// button.
TEST_F(ResponseTest, EachButtonAnswersItsNumber) {
  struct Case {
    Control button;
    std::int16_t number;
  };
  for (const Case c : {Case{Control::BT1, 1}, Case{Control::BT2, 2}, Case{Control::BT3, 3}}) {
    set(Field::ANSWER_TIMEOUT, 9);
    open();
    const std::size_t from = mark();
    click(c.button);
    EXPECT_EQ(get(Field::ANSWER_BUTTON), c.number);
    EXPECT_EQ(get(Field::ANSWER_CHECK), 0);
    EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 0);
    EXPECT_EQ(ops_from(from), (Ops{"CHECK1.CheckValue.get->0", "F-ZOR.Deactivate"}));
    EXPECT_FALSE(form.is_open());
  }
}

TEST_F(ResponseTest, CheckBoxStateReachesTheAnswer) {
  set_text(Field::CHECK_CAPTION, "No volver a mostrar");
  bytes[310] = std::byte{'1'};
  open();
  click(Control::BT2);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 2);
  EXPECT_EQ(get(Field::ANSWER_CHECK), 1);

  // Any non-zero state the control reports answers 1.
  open();
  // The answer is 0 or 1, not the raw state, so 2 must come out as 1.
  form.check_changed(2);
  click(Control::BT3);
  EXPECT_EQ(get(Field::ANSWER_CHECK), 1);

  // A hidden box is read all the same: clear on a fresh form.
  bytes = record::blank_record();
  set(Field::BUTTON_SET, 2);
  open();
  click(Control::BT3);
  EXPECT_EQ(get(Field::ANSWER_CHECK), 0);
}

// The first click is needed to leave a result behind. The second then fails to read the box and
// must answer 0, not that leftover, and must still close the form.
TEST_F(ResponseTest, RefusedCheckReadAnswersClearNotAStaleHolder) {
  open();
  click(Control::BT1);  // leaves the Deactivate result in BT1's holder
  form.refusals().refuse(Control::CHECK1, Operation::CheckValueGet);
  open();
  click(Control::BT1);
  EXPECT_EQ(reported(), (std::vector<std::uint32_t>{143}));
  EXPECT_EQ(get(Field::ANSWER_CHECK), 0);
  EXPECT_FALSE(form.is_open());
}

// The second click runs the whole response again: the answer changes from 2 to 3 and the box is
// read afresh, giving 1.
TEST_F(ResponseTest, RefusedDeactivateKeepsTheDialogOpenAndAClickAnswersAgain) {
  form.refusals().refuse(Control::Form, Operation::Deactivate);
  open();
  click(Control::BT2);
  EXPECT_EQ(reported(), (std::vector<std::uint32_t>{129}));
  EXPECT_TRUE(form.is_open());
  form.refusals().clear();
  form.check_changed(1);
  click(Control::BT3);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 3);
  EXPECT_EQ(get(Field::ANSWER_CHECK), 1);
  EXPECT_FALSE(form.is_open());
}

// In each pair the first number is the refused read of the check box and the second the refused
// Deactivate, so a failed read does not stop the response.
TEST_F(ResponseTest, ClickStatementNumbers) {
  struct Case {
    Control button;
    std::vector<std::uint32_t> statements;
    std::string_view procedure;
  };
  const Case cases[] = {{Control::BT1, {143, 151}, "OnBt1Click"},
                        {Control::BT2, {121, 129}, "OnBt2Click"},
                        {Control::BT3, {99, 107}, "OnBt3Click"}};
  for (const auto& c : cases) {
    form.refusals().clear();
    // Opened before everything is refused, so that the opening itself runs normally; its reports,
    // if any, are cleared before the click.
    open();
    form.refusals().refuse_all();
    runtime::ProcedureRuntime::instance().clear_reports();
    click(c.button);
    EXPECT_EQ(reported(), c.statements);
    EXPECT_EQ(runtime::ProcedureRuntime::instance().reports()[0].procedure, c.procedure);
  }
}

// Ten seconds give a threshold of 3. A tick counts down first and then displays, so the first
// shows 9, and the colour is set again on each tick from 3 down. The tenth tick reaches 0, stops
// the timer and deactivates the form, answering with the default button, 2.
TEST_F(ResponseTest, WorkedCountdownOfTenSeconds) {
  set(Field::COUNTDOWN_SECONDS, 10);
  set(Field::DEFAULT_BUTTON, 2);
  open();
  struct Tick {
    std::string display;
    bool red;
  };
  const Tick ticks[] = {{"[09]", false}, {"[08]", false}, {"[07]", false},
                        {"[06]", false}, {"[05]", false}, {"[04]", false},
                        {"[03]", true},  {"[02]", true},  {"[01]", true}};
  for (const auto& t : ticks) {
    const std::size_t from = mark();
    tick();
    Ops expected{"TEXTO5.Caption=" + t.display};
    if (t.red) expected.push_back("TEXTO5.ForeColor=255");
    expected.push_back("TEXTO5.Refresh");
    EXPECT_EQ(ops_from(from), expected) << t.display;
  }
  const std::size_t from = mark();
  tick();
  EXPECT_EQ(ops_from(from), (Ops{"TEXTO5.Caption=[00]", "TEXTO5.ForeColor=255", "TEXTO5.Refresh",
                                 "TIMER.TimerEnabled=0", "F-ZOR.Deactivate"}));
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 2);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 9);  // a timeout leaves the others as they were
  EXPECT_EQ(get(Field::ANSWER_CHECK), 9);
  EXPECT_FALSE(form.is_open());
  EXPECT_EQ(form.model().state(Control::TEXTO5).fore, dialog::kRed);
}

TEST_F(ResponseTest, ShortAndLongCountdowns) {
  set(Field::COUNTDOWN_SECONDS, 1);
  open();
  tick();
  // The tick that ends a countdown logs five operations: caption, colour, refresh, timer and
  // Deactivate. Five back from the end is therefore its caption.
  EXPECT_EQ(ops_from(mark() - 5).front(), "TEXTO5.Caption=[00]");
  EXPECT_FALSE(form.is_open());

  set(Field::COUNTDOWN_SECONDS, 2);
  open();
  std::size_t from = mark();
  tick();
  // The threshold for 2 seconds is 0, so a remaining count of 1 is not yet red.
  EXPECT_EQ(ops_from(from), (Ops{"TEXTO5.Caption=[01]", "TEXTO5.Refresh"}));
  EXPECT_EQ(form.model().state(Control::TEXTO5).fore, dialog::kNavy);

  set(Field::COUNTDOWN_SECONDS, 150);
  open();
  from = mark();
  tick();
  // The count is 149 here and the display keeps its last two digits.
  EXPECT_EQ(ops_from(from).front(), "TEXTO5.Caption=[49]");
}

// A default of 0 answers 1; otherwise the sign is dropped. The magnitude of -32768 does not fit a
// signed 16-bit integer, so the answer is read as unsigned.
TEST_F(ResponseTest, TimeoutAnswerIsTheMagnitudeOfTheDefault) {
  const std::pair<std::int16_t, std::uint16_t> cases[] = {{0, 1}, {3, 3}, {-3, 3},        {-2, 2},
                                                          {7, 7}, {9, 9}, {-32768, 32768}};
  for (const auto& [default_button, answer] : cases) {
    set(Field::COUNTDOWN_SECONDS, 1);
    set(Field::DEFAULT_BUTTON, default_button);
    open();
    tick();
    EXPECT_EQ(rec.unsigned_integer(Field::ANSWER_TIMEOUT), answer) << default_button;
  }
}

// One second is left when the click closes the form. The timer stays enabled in the model, but
// neither the ordinary tick nor the one delivered directly may log anything or replace the timeout
// answer of 0.
TEST_F(ResponseTest, ClickDuringCountdownAnswersAndNoLateTickOverwritesIt) {
  set(Field::COUNTDOWN_SECONDS, 2);
  set(Field::DEFAULT_BUTTON, 3);
  open();
  tick();
  click(Control::BT1);
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 0);
  EXPECT_TRUE(form.model().state(Control::TIMER).timer_enabled);  // a click does not stop it
  const std::size_t from = mark();
  tick();
  form.deliver_raw(dialog::control_id(Control::TIMER), dialog::kEventTick);
  EXPECT_EQ(ops_from(from), Ops{});
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 0);
}

// The refused Deactivate, statement 182, leaves the dialog open with a count of 0. A tick
// delivered directly takes it to -1, which shows as [01] without its sign and runs the timeout
// steps again, so the timeout holds for any count of 0 or less, not just for 0.
TEST_F(ResponseTest, TickAfterTheTimerStoppedRunsTheTimeoutAgain) {
  set(Field::COUNTDOWN_SECONDS, 1);
  form.refusals().refuse(Control::Form, Operation::Deactivate);
  open();
  tick();
  EXPECT_EQ(reported(), (std::vector<std::uint32_t>{182}));
  EXPECT_TRUE(form.is_open());
  tick();  // the timer is off: a real runtime delivers nothing
  const std::size_t from = mark();
  form.deliver_raw(dialog::control_id(Control::TIMER), dialog::kEventTick);
  EXPECT_EQ(ops_from(from), (Ops{"TEXTO5.Caption=[01]", "TEXTO5.ForeColor=255", "TEXTO5.Refresh",
                                 "TIMER.TimerEnabled=0", "F-ZOR.Deactivate refused"}));
  EXPECT_EQ(events::static_area().countdown.remaining, -1);
  form.refusals().clear();
  click(Control::BT2);  // only a button closes it now, and the timeout answer goes back to 0
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 0);
}

TEST_F(ResponseTest, RefusedDisplayDoesNotStopTheCount) {
  set(Field::COUNTDOWN_SECONDS, 2);
  form.refusals().refuse(Control::TEXTO5, Operation::Caption);
  form.refusals().refuse(Control::TEXTO5, Operation::Refresh);
  open();
  // Refused only after the opening, which needs this operation to start the timer.
  form.refusals().refuse(Control::TIMER, Operation::TimerEnabled);
  // The refused caption and refresh were reported during the opening as well; only the reports of
  // the ticks matter here.
  runtime::ProcedureRuntime::instance().clear_reports();
  tick();
  tick();
  // Each tick reports its caption, 168, and refresh, 172; the second also reports the refused
  // timer stop, 176. The form still closes, and the blank default gives the timeout answer 1.
  EXPECT_EQ(reported(), (std::vector<std::uint32_t>{168, 172, 168, 172, 176}));
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 1);
  EXPECT_FALSE(form.is_open());
}

}  // namespace
}  // namespace zortana::testing
