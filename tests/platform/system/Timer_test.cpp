/*
 * Checks that the timer starts disabled with an interval of 1000 and ticks only when it is enabled
 * and its interval is above zero. The full 32-bit maximum is accepted as an interval.
 */
#include "platform/system/Timer.h"

#include "ui/UiTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Timer, TicksOnlyWhileEnabledWithAnIntervalAboveZero) {
  uitest::Application();
  platform::Timer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  timer.SetInterval(5);
  EXPECT_FALSE(timer.Ticking());
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Ticking());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
  // An interval of zero stops the ticking but leaves Enabled set.
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Ticking());
  EXPECT_TRUE(timer.Enabled());
  timer.SetInterval(0xFFFFFFFFu);
  EXPECT_TRUE(timer.Ticking());
  EXPECT_EQ(timer.Interval(), 0xFFFFFFFFu);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Ticking());
}

}  // namespace
