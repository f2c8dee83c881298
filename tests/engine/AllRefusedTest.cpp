// With every operation refused, each procedure still runs every statement, reports
// each refusal once with its own number, and writes the record fields it must.
#include "tests/StatementNumbers.h"
#include "tests/engine/EngineFixture.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using record::Field;
using Statements = std::vector<std::uint32_t>;

// Runs one form through opening, a timer tick and a button click while every operation is refused,
// comparing the reported statement numbers after each stage. The expected opening list is joined
// here from the per-section lists in their running order, so both a missing report and a misplaced
// one fail the test. The record is checked alongside, since its fields must be written even when
// the form refuses everything.
Statements concat(std::initializer_list<Statements> parts) {
  Statements out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(EngineTest, EveryOperationRefused) {
  set(Field::POS_MODE, 4);
  set(Field::SOUND_ON, 1);
  set(Field::SOUND_KIND, 2);
  set_text(Field::CUSTOM_CAPTION_1, "Uno");
  set(Field::BUTTON_SET, 2);
  set_text(Field::CHECK_CAPTION, "Ver");
  bytes[310] = std::byte{'1'};
  set(Field::ICON_INDEX, 5);
  set(Field::COUNTDOWN_SECONDS, 1);
  set(Field::DEFAULT_BUTTON, 2);
  set(Field::ANSWER_CHECK, 7);
  // Must come before open(), or the opening's operations would be carried out.
  form.refusals().refuse_all();

  open();
  using namespace statements;
  EXPECT_EQ(reported(), concat({kVaciar,
                                kPlaceAt,
                                kTitle,
                                {295},
                                kCustomButtons[2],
                                kTips,
                                kTickedBox,
                                kTipCheck,
                                kIcon,
                                kCountdown,
                                {487}}));
  EXPECT_EQ(get(Field::POS_X), 200);
  EXPECT_EQ(get(Field::POS_Y), 300);
  for (const auto& op : form.log()) EXPECT_TRUE(op.refused);

  // Reports pile up across deliveries; clearing them lets each stage be compared alone.
  runtime::ProcedureRuntime::instance().clear_reports();
  form.deliver_raw(dialog::control_id(Control::TIMER), dialog::kEventTick);
  EXPECT_EQ(reported(), (Statements{168, 170, 172, 176, 182}));
  // One tick uses up the single second of COUNTDOWN_SECONDS.
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 2);

  runtime::ProcedureRuntime::instance().clear_reports();
  click(Control::BT3);
  EXPECT_EQ(reported(), (Statements{99, 107}));
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 3);
  // The click overwrites the 7 set before opening and, below, the 2 left by the timeout.
  EXPECT_EQ(get(Field::ANSWER_CHECK), 0);
  EXPECT_EQ(get(Field::ANSWER_TIMEOUT), 0);
  // Closing was refused as well, so the form outlives the click.
  EXPECT_TRUE(form.is_open());
}

}  // namespace
}  // namespace zortana::testing
