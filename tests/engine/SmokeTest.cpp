/*
 * Drives one whole dialog session through the fixture: record fields set before open() show up in
 * the form's model, then a click on BT2 writes the answer back and closes the form.
 */
#include "tests/engine/EngineFixture.h"

namespace zortana::testing {
namespace {

using dialog::Control;
using record::Field;

TEST_F(EngineTest, TypicalRoad) {
  set(Field::BUTTON_SET, 3);
  set(Field::DEFAULT_BUTTON, 2);
  set(Field::ICON_INDEX, 5);
  set(Field::COUNTDOWN_SECONDS, 30);
  open();
  EXPECT_EQ(form.model().state(Control::BT1).caption, "&S\xED");
  EXPECT_EQ(form.model().state(Control::TEXTO5).caption, "[30]");
  EXPECT_TRUE(form.model().state(Control::TIMER).timer_enabled);
  EXPECT_EQ(form.model().focus(), Control::BT2);
  click(Control::BT2);
  EXPECT_EQ(get(Field::ANSWER_BUTTON), 2);
  EXPECT_FALSE(form.is_open());
  EXPECT_TRUE(reported().empty());
}

}  // namespace
}  // namespace zortana::testing
