// For every operation of every main path, refuses that one operation alone and checks
// that exactly its statement is reported while every other operation and every record
// write stays as in the run without refusal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialog/FormRuntime.h"
#include "record/BlankRecord.h"
#include "record/ExchangeRecord.h"
#include "runtime/ProcedureRuntime.h"
#include "runtime/RecordRegistry.h"
#include "tests/StatementNumbers.h"
#include "tests/stress/NthRefusal.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using dialog::Operation;
using record::Field;
// The statements of every stretch of the procedures, and of each button set.
using namespace statements;

// Concatenates in the order given, so position k of the result is the statement of operation k of
// the run. A braced {253} among the parts is a list of that single statement.
Statements join(std::initializer_list<Statements> parts) {
  Statements all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One event after the opening. For Click, value is the button number counted from 1; for UserCheck
// it is the new state of the box; Tick leaves it at 0 and play does not read it.
struct Step {
  enum class Kind { Click, Tick, UserCheck } kind;
  int value = 0;
};
Step click(int button) {
  return {Step::Kind::Click, button};
}
Step tick() {
  return {Step::Kind::Tick};
}
Step user_check(int state) {
  return {Step::Kind::UserCheck, state};
}

using Integers = std::vector<std::pair<Field, int>>;
using Texts = std::vector<std::pair<Field, std::string_view>>;

// Blank keeps what blank_record() gives; Zeros overwrites the whole buffer with zero bytes, so
// text fields the path does not set hold NULs instead of spaces.
enum class Start { Blank, Zeros };

// One row of the sweep. The tests index statements by operation number, so a missing or extra
// entry stops both of them at their size check. writes is laid over the prepared record in order,
// and a field not named there must come out of the run unchanged.
struct Path {
  std::string_view name;
  Start start;
  Integers integers;        // set on the starting record
  Texts texts;              // set on the starting record, padded with spaces
  std::vector<Step> steps;  // after the opening
  Statements statements;    // of every operation of the run, in order
  Integers writes;          // what the run leaves in the record
};

// GoogleTest finds this by argument-dependent lookup and prints the path's name for the parameter
// instead of a dump of its bytes.
void PrintTo(const Path& path, std::ostream* os) {
  *os << path.name;
}

// The answers a button press leaves, after any other writes of the run.
Integers pressed(int button, int check, Integers before = {}) {
  // before is a by-value copy, so the caller's list is untouched. With button 1, check 0 and POS_X
  // 200, POS_Y 300 before, the result has five pairs: the two positions, then ANSWER_BUTTON 1,
  // ANSWER_CHECK 0 and ANSWER_TIMEOUT 0, which replaces the prepared 5.
  before.insert(
      before.end(),
      {{Field::ANSWER_BUTTON, button}, {Field::ANSWER_CHECK, check}, {Field::ANSWER_TIMEOUT, 0}});
  return before;
}

// Every branch of the opening (placement, sound, button sets in both branches, check box,
// icon, countdown, every focus cell), every click procedure and every kind of tick.
// clang-format off
const std::vector<Path>& paths() {
  using F = Field;
  // The string_view members point at literals, so they stay valid when rows are copied. Rows with
  // kCustomButtons set at least one custom caption, except the zero-filled one. The countdown
  // fixes the tick statements: four seconds and four ticks expect kTick, kTick, kRedTick,
  // kTimeout, while two seconds expect kTick, kTimeout with no red tick. Rows that end in a
  // timeout list ANSWER_TIMEOUT alone, so the prepared ANSWER_BUTTON 7 and ANSWER_CHECK 9 must
  // survive.
  static const std::vector<Path> all{
      {"Standard0", Start::Blank,
       {{F::BUTTON_SET, 0}, {F::DEFAULT_BUTTON, 1}, {F::ICON_INDEX, 1}}, {},
       {click(1)},
       join({kVaciar, {253}, kTitle, kStandardButtons[0], kTips, kTipCheck, kIcon, {474}, kClick1}),
       pressed(1, 0)},
      {"Standard1TickedBox", Start::Blank,
       {{F::POS_MODE, 1}, {F::SOUND_ON, 1}, {F::SOUND_KIND, 0}, {F::BUTTON_SET, 1},
        {F::DEFAULT_BUTTON, 2}, {F::ICON_INDEX, 2}},
       {{F::CHECK_CAPTION, "Recordar"}, {F::CHECK_INITIAL, "1"}},
       {click(2)},
       join({kVaciar, {253}, kTitle, {285}, kStandardButtons[1], kTips, kTickedBox, kTipCheck,
             kIcon, {487}, kClick2}),
       pressed(2, 1)},
      {"Standard2Timeout", Start::Blank,
       {{F::POS_MODE, 2}, {F::SOUND_ON, 1}, {F::SOUND_KIND, 1}, {F::BUTTON_SET, 2},
        {F::DEFAULT_BUTTON, 3}, {F::ICON_INDEX, 3}, {F::COUNTDOWN_SECONDS, 3}}, {},
       {tick(), tick(), tick()},
       join({kVaciar, {253}, kTitle, {290}, kStandardButtons[2], kTips, kTipCheck,
             kIcon, kCountdown, {500}, kTick, kRedTick, kTimeout}),
       {{F::ANSWER_TIMEOUT, 3}}},
      {"Standard3TypicalRoad", Start::Blank,
       {{F::POS_MODE, 3}, {F::SOUND_ON, 1}, {F::SOUND_KIND, 2}, {F::BUTTON_SET, 3},
        {F::DEFAULT_BUTTON, 2}, {F::ICON_INDEX, 5}, {F::COUNTDOWN_SECONDS, 30}},
       {{F::TITLE, "Guardar cambios"}, {F::LINE_1, "El documento ha cambiado."},
        {F::CHECK_CAPTION, "No preguntar mas"}, {F::CHECK_INITIAL, "1"}},
       {tick(), tick(), user_check(0), click(2)},
       join({kVaciar, {253}, kTitle, {295}, kStandardButtons[3], kTips, kTickedBox,
             kTipCheck, kIcon, kCountdown, {487}, kTick, kTick, kClick2}),
       pressed(2, 0)},
      {"Standard4PlacedAtDefaults", Start::Blank,
       {{F::POS_MODE, 4}, {F::POS_X, 0}, {F::POS_Y, -5}, {F::SOUND_ON, 1}, {F::SOUND_KIND, 3},
        {F::BUTTON_SET, 4}, {F::DEFAULT_BUTTON, 3}, {F::ICON_INDEX, 8}}, {},
       {click(1)},
       join({kVaciar, kPlaceAt, kTitle, {300}, kStandardButtons[4], kTips, kTipCheck, kIcon,
             {503}, kClick1}),
       pressed(1, 0, {{F::POS_X, 200}, {F::POS_Y, 300}})},
      {"Standard5ModeNineUserTicks", Start::Blank,
       {{F::POS_MODE, 9}, {F::SOUND_ON, 1}, {F::SOUND_KIND, 4}, {F::BUTTON_SET, 5},
        {F::DEFAULT_BUTTON, 2}},
       {{F::CHECK_CAPTION, "Aplicar a todos"}, {F::CHECK_INITIAL, "0"}},
       {user_check(1), click(1)},
       join({kVaciar, {253}, kTitle, {305}, kStandardButtons[5], kTips, kClearBox, kTipCheck,
             kNeutralIcon, {487}, kClick1}),
       pressed(1, 1, {{F::POS_MODE, 1}})},
      {"Standard6FocusCheckOneSecond", Start::Blank,
       {{F::POS_MODE, -1}, {F::SOUND_ON, 1}, {F::SOUND_KIND, 9}, {F::BUTTON_SET, 6},
        {F::DEFAULT_BUTTON, 1}, {F::COUNTDOWN_SECONDS, 1}}, {},
       {tick()},
       join({kVaciar, kTitle, {310}, kStandardButtons[6], kTips, kTipCheck, kNeutralIcon,
             kCountdown, {477}, kTimeout}),
       {{F::ANSWER_TIMEOUT, 1}}},
      {"Standard6FocusCheckTickedBox", Start::Blank,
       {{F::BUTTON_SET, 6}, {F::DEFAULT_BUTTON, 3}, {F::ICON_INDEX, 4},
        {F::COUNTDOWN_SECONDS, 2}},
       {{F::CHECK_CAPTION, "Entendido"}, {F::CHECK_INITIAL, "5"}},
       {tick(), tick()},
       join({kVaciar, {253}, kTitle, kStandardButtons[6], kTips, kTickedBox, kTipCheck, kIcon,
             kCountdown, {506}, kTick, kTimeout}),
       {{F::ANSWER_TIMEOUT, 3}}},
      {"Custom0ZeroFilled", Start::Zeros,
       {{F::DEFAULT_BUTTON, 2}}, {},
       {click(1)},
       join({kVaciar, {253}, kTitle, kCustomButtons[0], kTips, kClearBox, kTipCheck, kNeutralIcon,
             {484}, kClick1}),
       pressed(1, 0)},
      {"Custom1PlacedAt", Start::Blank,
       {{F::POS_MODE, 4}, {F::POS_X, 120}, {F::POS_Y, 80}, {F::BUTTON_SET, 1},
        {F::DEFAULT_BUTTON, 3}, {F::ICON_INDEX, 6}},
       {{F::CUSTOM_CAPTION_1, "Guardar"}, {F::CUSTOM_CAPTION_2, "Descartar"},
        {F::CUSTOM_CAPTION_3, "Volver"}},
       {click(2)},
       join({kVaciar, kPlaceAt, kTitle, kCustomButtons[1], kTips, kTipCheck, kIcon, {497},
             kClick2}),
       pressed(2, 0)},
      {"Custom2TwoSeconds", Start::Blank,
       {{F::BUTTON_SET, 2}, {F::DEFAULT_BUTTON, 1}, {F::ICON_INDEX, 7},
        {F::COUNTDOWN_SECONDS, 2}},
       {{F::CUSTOM_CAPTION_3, "Cerrar"}},
       {tick(), tick()},
       join({kVaciar, {253}, kTitle, kCustomButtons[2], kTips, kTipCheck, kIcon,
             kCountdown, {474}, kTick, kTimeout}),
       {{F::ANSWER_TIMEOUT, 1}}},
      {"Custom3ClickDuringCountdown", Start::Blank,
       {{F::BUTTON_SET, 3}, {F::DEFAULT_BUTTON, 3}, {F::COUNTDOWN_SECONDS, 150}},
       {{F::CUSTOM_CAPTION_1, "Uno"}, {F::CUSTOM_CAPTION_2, "Dos"}, {F::CUSTOM_CAPTION_3, "Tres"},
        {F::CHECK_CAPTION, "Siempre"}, {F::CHECK_INITIAL, "1"}},
       {tick(), click(3)},
       join({kVaciar, {253}, kTitle, kCustomButtons[3], kTips, kTickedBox,
             kTipCheck, kNeutralIcon, kCountdown, {500}, kTick, kClick3}),
       pressed(3, 1)},
      {"Custom4", Start::Blank,
       {{F::BUTTON_SET, 4}, {F::DEFAULT_BUTTON, 1}, {F::ICON_INDEX, 2}},
       {{F::CUSTOM_CAPTION_2, "Si"}, {F::CUSTOM_CAPTION_3, "No"}},
       {click(2)},
       join({kVaciar, {253}, kTitle, kCustomButtons[4], kTips, kTipCheck, kIcon, {474},
             kClick2}),
       pressed(2, 0)},
      {"Custom5", Start::Blank,
       {{F::BUTTON_SET, 5}, {F::DEFAULT_BUTTON, 3}, {F::ICON_INDEX, 1}},
       {{F::CUSTOM_CAPTION_2, "Otra vez"}, {F::CUSTOM_CAPTION_3, "Dejar"}},
       {click(1)},
       join({kVaciar, {253}, kTitle, kCustomButtons[5], kTips, kTipCheck, kIcon, {503},
             kClick1}),
       pressed(1, 0)},
      {"Custom6FocusCheckFourSeconds", Start::Blank,
       {{F::BUTTON_SET, 6}, {F::DEFAULT_BUTTON, 2}, {F::COUNTDOWN_SECONDS, 4}},
       {{F::CUSTOM_CAPTION_1, "x"}},
       {tick(), tick(), tick(), tick()},
       join({kVaciar, {253}, kTitle, kCustomButtons[6], kTips, kTipCheck, kNeutralIcon,
             kCountdown, {490}, kTick, kTick, kRedTick, kTimeout}),
       {{F::ANSWER_TIMEOUT, 2}}},
      {"NoButtonSetLateTick", Start::Blank,
       {{F::BUTTON_SET, 7}, {F::DEFAULT_BUTTON, -2}, {F::ICON_INDEX, 3}}, {},
       {tick()},
       join({kVaciar, {253}, kTitle, kTips, kTipCheck, kIcon, {514}, kTimeout}),
       {{F::ANSWER_TIMEOUT, 2}}},
  };
  return all;
}
// clang-format on

// The record every run shares; the dialog binds it once per process.
record::RecordBuffer& shared_record() {
  // Static because the registry is given this storage, not a fresh buffer per run: the address has
  // to stay the same for the whole process. Runs replace the contents in place.
  static record::RecordBuffer bytes = record::blank_record();
  // The initializer runs once, so the name is shared a single time however many runs follow. The
  // result is kept, so a failed share is reported again at each later call and not just in the
  // first test.
  static const bool shared = runtime::RecordRegistry::instance().share(
                                 record::kRecordName, bytes) == runtime::RecordStatus::Ok;
  EXPECT_TRUE(shared);
  return bytes;
}

// Applies the pairs in order, so a later pair for the same field wins. Values are narrowed to 16
// bits and must fit that range.
void set_integers(record::RecordBuffer& bytes, const Integers& values) {
  record::ExchangeRecord rec(bytes.data());
  for (const auto& [field, value] : values) rec.set_integer(field, std::int16_t(value));
}

// The path's starting record; the answer fields hold values no run writes, so a
// timeout visibly keeps them.
record::RecordBuffer prepared(const Path& path) {
  record::RecordBuffer bytes = record::blank_record();
  // Has to come before the fields are set, or it would wipe them.
  if (path.start == Start::Zeros) bytes.fill(std::byte{0});
  set_integers(bytes, path.integers);
  for (const auto& [field, text] : path.texts) {
    const auto& l = record::layout(field);
    // Fills the whole field: "Si" becomes S, i and then spaces up to the field's length. A text
    // longer than the field is cut there without any error.
    for (std::size_t i = 0; i < l.length; ++i) {
      bytes[l.offset + i] = std::byte(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
    }
  }
  // Set last, so these three values hold at the start of a run whatever the path itself asks for.
  set_integers(bytes,
               {{Field::ANSWER_BUTTON, 7}, {Field::ANSWER_CHECK, 9}, {Field::ANSWER_TIMEOUT, 5}});
  return bytes;
}

// A comparable copy of one logged operation. It owns its text because the form, and the log with
// it, is gone once play returns.
struct Seen {
  std::string what;  // control, operation and argument
  std::optional<std::int16_t> result;
  bool refused = false;
  bool is_check = false;
};

// What one run leaves behind. ops is in log order and lines up with Path::statements; bytes is a
// copy, since the next run overwrites the shared record.
struct Outcome {
  std::vector<Seen> ops;
  Statements reports;
  record::RecordBuffer bytes{};
  std::size_t calls = 0;
};

// Builds a text such as CHECK1.CheckValue.get, with "=" and the argument added when the operation
// has a text or an integer one. answer_check_of searches for that exact text, so a change of
// format here must be made there too.
Seen seen(const dialog::OperationRecord& op) {
  Seen s{
      std::string(dialog::control_name(op.control)) + "." + std::string(dialog::info(op.op).name),
      op.result, op.refused,
      op.op == Operation::CheckValueGet || op.op == Operation::CheckValueSet};
  if (const auto* t = std::get_if<dialog::TextArgument>(&op.arg)) s.what += "=" + t->bytes;
  if (const auto* i = std::get_if<std::int32_t>(&op.arg))
    s.what.append("=").append(std::to_string(*i));
  return s;
}

// Opens the form on the path's record and plays its steps; ticks reach the entry
// whatever the timer state, so a refused TimerEnabled does not change the deliveries.
Outcome play(const Path& path, std::optional<std::size_t> refused) {
  // A reference to the shared storage, so the assignment below changes the very bytes the dialog
  // works on. It must happen before do_modal, which already runs the opening on them.
  record::RecordBuffer& bytes = shared_record();
  bytes = prepared(path);
  // The procedure runtime is one object for the process; without this, reports of an earlier run
  // would be counted as this run's.
  runtime::ProcedureRuntime::instance().clear_reports();
  dialog::FormRuntime form(&NthRefusal::entry);
  // Switched on before the opening, whose operations are part of the numbering too.
  form.keep_log(true);
  // Must exist before do_modal so that operation 0 can be refused as well. With nullopt it refuses
  // nothing and just counts the calls.
  NthRefusal seam(form, refused);
  form.do_modal();
  for (const Step& step : path.steps) {
    switch (step.kind) {
      case Step::Kind::Click:
        // Button 1 is BT1 itself and button 3 is BT1 + 2, which relies on the button controls
        // being consecutive in Control.
        form.deliver(dialog::control_id(Control(int(Control::BT1) + step.value - 1)),
                     dialog::kEventClick);
        break;
      case Step::Kind::Tick:
        form.deliver_raw(dialog::control_id(Control::TIMER), dialog::kEventTick);
        break;
      case Step::Kind::UserCheck:
        // Stands for the user changing the box, not for an operation of the procedures. In
        // Standard5ModeNineUserTicks the box starts from "0", user_check(1) ticks it, and the
        // click then answers ANSWER_CHECK 1.
        form.check_changed(std::int16_t(step.value));
        break;
    }
  }
  Outcome run;
  for (const auto& op : form.log()) run.ops.push_back(seen(op));
  for (const auto& r : runtime::ProcedureRuntime::instance().reports()) {
    run.reports.push_back(r.statement);
  }
  run.bytes = bytes;
  run.calls = seam.calls();
  return run;
}

// ANSWER_CHECK as the last check box read of a run leaves it: 0 after a refused read.
std::optional<int> answer_check_of(const Outcome& run) {
  // Searches from the end, because the last read decides the answer. An empty result means the run
  // never read the box and is different from 0, which means read as unticked or refused.
  for (auto it = run.ops.rbegin(); it != run.ops.rend(); ++it) {
    if (it->what != "CHECK1.CheckValue.get") continue;
    // The condition covers both tests before the question mark. A value other than 0 counts as
    // ticked, so a result of 5 gives 1.
    return it->refused || !it->result ? 0 : int(*it->result != 0);
  }
  return std::nullopt;
}

class FaultSweep : public ::testing::TestWithParam<Path> {};

// Checks the table itself with nothing refused, so that the sweep below has a sound base to
// compare with.
TEST_P(FaultSweep, RunsEveryStatementAndWritesOnlyItsAnswer) {
  const Path& path = GetParam();
  const Outcome base = play(path, std::nullopt);
  EXPECT_TRUE(base.reports.empty());
  // Each call that passed the seam must also be in the log; otherwise the refusal number k and the
  // log index k would mean different operations.
  EXPECT_EQ(base.calls, base.ops.size());
  ASSERT_EQ(base.ops.size(), path.statements.size());

  // Compares the whole buffer, so a write to a field that the path does not list fails as well.
  record::RecordBuffer expected = prepared(path);
  set_integers(expected, path.writes);
  EXPECT_EQ(base.bytes, expected);
}

// Plays the path once without refusal and once more for each operation, so a path of n operations
// runs n + 1 times. Each run starts from a freshly prepared record.
TEST_P(FaultSweep, EachRefusalAloneIsReportedOnceAndChangesNothingElse) {
  const Path& path = GetParam();
  const Outcome base = play(path, std::nullopt);
  // Stops here on a mismatch, because statements[k] is indexed below for every k in base.ops.
  ASSERT_EQ(base.ops.size(), path.statements.size());

  for (std::size_t k = 0; k < base.ops.size(); ++k) {
    SCOPED_TRACE("refused operation " + std::to_string(k) + ": " + base.ops[k].what);
    const Outcome run = play(path, k);
    // Compares complete lists: no report, a second report or a different statement number all
    // fail.
    EXPECT_EQ(run.reports, Statements{path.statements[k]});
    // The refused operation stays in the log, marked as refused, so the count must not change.
    // Going on with fewer entries in base.ops would read past its end.
    ASSERT_EQ(run.ops.size(), base.ops.size());
    for (std::size_t i = 0; i < run.ops.size(); ++i) {
      EXPECT_EQ(run.ops[i].what, base.ops[i].what) << "operation " << i;
      EXPECT_EQ(run.ops[i].refused, i == k) << "operation " << i;
      // Only a refused check box call may change what a later read of the box returns.
      if (!base.ops[k].is_check) {
        // This includes operation k itself, whose logged result must equal that of the base run.
        // When k is a check box call, results are not compared for the whole run; names and
        // refusal marks still are.
        EXPECT_EQ(run.ops[i].result, base.ops[i].result) << "operation " << i;
      }
    }
    record::RecordBuffer expected = base.bytes;
    // Starts from the base bytes and corrects only ANSWER_CHECK. Standard1TickedBox ends with 1 in
    // the base run; if its last read of the box is refused, answer_check_of gives 0 and the
    // expected record gets 0. Without any read the base value stands.
    if (const auto check = answer_check_of(run)) {
      record::ExchangeRecord(expected.data())
          .set_integer(Field::ANSWER_CHECK, std::int16_t(*check));
    }
    EXPECT_EQ(run.bytes, expected);
  }
}

// The path name becomes the suffix of the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MainPaths, FaultSweep, ::testing::ValuesIn(paths()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zortana::testing
