#include "platform/system/ErrorNotifyEvent.h"

#include "platform/system/ErrorNotify.h"

#include <QCoreApplication>

namespace platform {
namespace {

void PostToApplication(int number) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QCoreApplication::postEvent(app, new ErrorNotifyEvent(number));
}

}  // namespace

QEvent::Type ErrorNotifyEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void InstallErrorNotifyPosting() {
  // Registered here, on the main thread, before any other thread can post.
  (void)ErrorNotifyEvent::EventType();
  SetErrorNotifyHandler(&PostToApplication);
}

void RemoveErrorNotifyPosting() {
  SetErrorNotifyHandler(nullptr);
}

}  // namespace platform
