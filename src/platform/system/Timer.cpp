#include "platform/system/Timer.h"

#include <climits>

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent) {
  connect(&FTimer, &QTimer::timeout, this, [this] {
    if (OnTimer)
      OnTimer();
  });
}

void Timer::SetInterval(std::uint32_t milliseconds) {
  if (milliseconds == FInterval)
    return;
  FInterval = milliseconds;
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == FEnabled)
    return;
  FEnabled = enabled;
  Apply();
}

void Timer::Apply() {
  if (!FEnabled || FInterval == 0) {
    FTimer.stop();
    return;
  }
  // Qt takes a signed interval; longer ones (24.8 days and more) tick at the longest it takes.
  FTimer.start(FInterval > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX
                                                               : static_cast<int>(FInterval));
}

}  // namespace platform
