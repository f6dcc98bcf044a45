/*
 * Checks that an installed source function replaces the computer's clock for LocalTime, and that
 * passing nullptr brings the real clock back.
 */
#include "platform/text/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

platform::TLocalTime Fixed() {
  return {2031, 2, 28, 23, 59, 58};
}

TEST(LocalTimeTest, ATestClockReplacesTheComputersUntilReset) {
  platform::SetLocalTimeSource(&Fixed);
  const platform::TLocalTime t = platform::LocalTime();
  EXPECT_EQ(t.Year, 2031);
  EXPECT_EQ(t.Month, 2);
  EXPECT_EQ(t.Day, 28);
  EXPECT_EQ(t.Hour, 23);
  EXPECT_EQ(t.Minute, 59);
  EXPECT_EQ(t.Second, 58);

  platform::SetLocalTimeSource(nullptr);
  const std::time_t now = std::time(nullptr);
  std::tm expected{};
  localtime_r(&now, &expected);
  const platform::TLocalTime real = platform::LocalTime();
  // tm_year counts from 1900 and tm_mon from zero, while TLocalTime holds the calendar year and a
  // month from one.
  EXPECT_EQ(real.Year, expected.tm_year + 1900);
  EXPECT_EQ(real.Month, expected.tm_mon + 1);
  EXPECT_EQ(real.Day, expected.tm_mday);
}

}  // namespace
