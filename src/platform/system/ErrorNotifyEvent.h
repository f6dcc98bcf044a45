#pragma once

#include <QEvent>

namespace platform {

// The posted window message by which background code reports a numbered failure: the handler
// installed here posts one of these events to the application object, from whichever thread
// reported, and returns at once; an event filter on the application object handles it on the
// main thread.
class ErrorNotifyEvent : public QEvent {
 public:
  explicit ErrorNotifyEvent(int number) : QEvent(EventType()), FNumber(number) {}

  [[nodiscard]] static QEvent::Type EventType();
  [[nodiscard]] int Number() const { return FNumber; }

 private:
  int FNumber;
};

// Routes PostErrorNotify to the application object, or drops its reports again.
void InstallErrorNotifyPosting();
void RemoveErrorNotifyPosting();

}  // namespace platform
