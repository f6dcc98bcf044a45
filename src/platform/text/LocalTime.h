#pragma once

namespace platform {

// The computer's local time, broken down (month 1-12, day 1-31).
struct TLocalTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

[[nodiscard]] TLocalTime LocalTime();

// Replaces the clock for every caller on every thread, so that a test decides what the time is;
// nullptr restores the computer's clock. The source must be safe to call from any thread.
using TLocalTimeSource = TLocalTime (*)();
void SetLocalTimeSource(TLocalTimeSource source);

}  // namespace platform
