/*
 * Rounds the primary screen's horizontal logical resolution, and gives 96 without a GUI
 * application or primary screen.
 */
#include "platform/window/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

std::int32_t ScreenPixelsPerInch() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? 96 : qRound(screen->logicalDotsPerInchX());
}

}  // namespace platform
