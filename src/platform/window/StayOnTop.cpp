#include "platform/window/StayOnTop.h"

#include "platform/window/WindowServices.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void SetStayOnTop(QWidget& window, bool onTop) {
  AskStayOnTop(onTop);
  Qt::WindowFlags flags = window.windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop)
    return;
  flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
  QWindow* native = window.windowHandle();
  if (native == nullptr) {
    // Nothing made yet: the flag goes with the window when it is made.
    window.setWindowFlags(flags);
    return;
  }
  // The widget notes the flag without remaking its window; the window tells the window system.
  window.overrideWindowFlags(flags);
  native->setFlags(flags);
}

}  // namespace platform
