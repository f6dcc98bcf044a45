#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// A timer with the class library's semantics: it ticks while it is enabled and its interval is
// not 0; an interval of 0 gives no ticks at all (a QTimer would fire on every idle pass).
class Timer : public QObject {
 public:
  explicit Timer(QObject* parent = nullptr);

  [[nodiscard]] std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t milliseconds);
  [[nodiscard]] bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // Whether ticks come now.
  [[nodiscard]] bool Ticking() const { return FTimer.isActive(); }

  std::function<void()> OnTimer;

 private:
  void Apply();

  QTimer FTimer;
  std::uint32_t FInterval = 1000;
  bool FEnabled = false;
};

}  // namespace platform
