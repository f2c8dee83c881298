// Ticks fall on their schedule however late a delivery ran.

#include <gtest/gtest.h>

#include "dialog/TickSchedule.h"

namespace zortana::dialog {
namespace {

using namespace std::chrono_literals;

TEST(TickSchedule, TickKIsDueKIntervalsAfterTheStartHoweverLateTheOthersRan) {
  TickSchedule s(1000ms);
  const auto t0 = TickSchedule::Clock::time_point{} + 5s;
  s.start(t0);
  struct Step {
    std::chrono::milliseconds delivered_after;  // when the previous tick's delivery ended
    std::chrono::milliseconds wait;             // until the next one
  };
  const Step steps[] = {
      {0ms, 1000ms}, {1003ms, 997ms}, {2450ms, 550ms}, {4200ms, 0ms}, {4201ms, 799ms}};
  for (const Step& step : steps) {
    EXPECT_EQ(s.wait_from(t0 + step.delivered_after), step.wait) << step.delivered_after.count();
    s.advance();
  }
  EXPECT_EQ(s.due(), t0 + 6s);
}

TEST(TickSchedule, StartStopAndRestart) {
  TickSchedule ticks(1000ms);
  const TickSchedule::Clock::time_point t0{};
  EXPECT_FALSE(ticks.running());
  ticks.start(t0);
  EXPECT_TRUE(ticks.running());
  EXPECT_EQ(ticks.wait_from(t0 + 1ms), 999ms);
  EXPECT_EQ(ticks.wait_from(t0 + 1000ms), 0ms);
  ticks.advance();  // delivered 300 ms late: the next tick still falls at 2000 ms
  EXPECT_EQ(ticks.wait_from(t0 + 1300ms), 700ms);
  EXPECT_EQ(ticks.due(), t0 + 2000ms);
  ticks.stop();
  EXPECT_FALSE(ticks.running());
  ticks.start(t0 + 10s);  // a new start counts from itself
  EXPECT_EQ(ticks.due(), t0 + 11s);
}

// A hold keeps the wait that was left; the ticks after it keep their spacing from there.
TEST(TickSchedule, HoldKeepsTheWaitLeft) {
  TickSchedule ticks(1000ms);
  const TickSchedule::Clock::time_point t0{};
  ticks.hold(t0);  // nothing running: nothing held
  EXPECT_FALSE(ticks.running());
  ticks.start(t0);
  ticks.hold(t0 + 400ms);
  EXPECT_TRUE(ticks.running());
  EXPECT_FALSE(ticks.ticking());
  ticks.hold(t0 + 900ms);  // held already: the first hold's wait stands
  ticks.resume(t0 + 10s);
  EXPECT_TRUE(ticks.ticking());
  EXPECT_EQ(ticks.due(), t0 + 10s + 600ms);
  ticks.advance();
  EXPECT_EQ(ticks.due(), t0 + 11s + 600ms);
  ticks.resume(t0 + 20s);  // not held: nothing moves
  EXPECT_EQ(ticks.due(), t0 + 11s + 600ms);
  ticks.hold(t0 + 12s);  // overdue: due at once after the hold
  ticks.resume(t0 + 30s);
  EXPECT_EQ(ticks.wait_from(t0 + 30s), 0ms);
  ticks.hold(t0 + 30s);
  ticks.stop();  // a stop ends the hold too
  ticks.start(t0 + 40s);
  EXPECT_TRUE(ticks.ticking());
}

}  // namespace
}  // namespace zortana::dialog
