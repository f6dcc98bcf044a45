/*
 * Converts between a Qt window and a placement record holding a show command, flags, minimized and
 * maximized positions and a normal rectangle. Qt has no use for the two positions, so they are
 * kept as dynamic properties on the window, and a Get returns what the last Set stored.
 * SetWindowPlacement limits the normal size and moves a rectangle that lands on no screen to the
 * primary screen's corner. It then applies the geometry in the normal state and only after that
 * the state named by the show command.
 */
#include "platform/WindowPlacement.h"

#include "platform/WindowServices.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

constexpr const char* kMinPositionProperty = "platform.PlaceMinPos";
constexpr const char* kMaxPositionProperty = "platform.PlaceMaxPos";

Point StoredPoint(const QWidget& window, const char* property) {
  const QVariant value = window.property(property);
  // A window never given a placement reports (-1, -1).
  if (!value.isValid())
    return {-1, -1};
  const QPoint p = value.toPoint();
  return {p.x(), p.y()};
}

bool IsMinimizedCommand(std::int32_t showCmd) {
  // SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_FORCEMINIMIZE.
  return showCmd == kShowMinimized || showCmd == 6 || showCmd == 7 || showCmd == 11;
}

// In 64 bits: the stored edges may be any 32-bit values.
bool OnSomeScreen(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With no screens known, the stored position is kept as it is.
  if (screens.isEmpty())
    return true;
  for (const QScreen* screen : screens) {
    const QRect g = screen->availableGeometry();
    // Edges are exclusive. Example: for a screen at 0,0 of 1920 x 1080, a left edge of 1920 fails
    // 1920 < 1920 and misses the screen.
    if (left < g.x() + g.width() && left + width > g.x() && top < g.y() + g.height() &&
        top + height > g.y())
      return true;
  }
  return false;
}

// A stored extent, when it is one the window can take; else the window's current one.
int Extent(std::int64_t stored, int current, int maximum) {
  // Example: stored 0 or less keeps the current extent; 50000 with a maximum of 3840 gives 3840.
  if (stored <= 0)
    return current;
  return static_cast<int>(std::min<std::int64_t>(stored, maximum));
}

}  // namespace

WindowPlacement GetWindowPlacement(const QWidget& window) {
  WindowPlacement placement;
  const Qt::WindowStates state = window.windowState();
  if (state.testFlag(Qt::WindowMinimized)) {
    placement.ShowCmd = kShowMinimized;
    // A window minimized from maximized is marked to come back maximized.
    if (state.testFlag(Qt::WindowMaximized))
      placement.Flags = kPlaceRestoreToMaximized;
  } else if (state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowFullScreen)) {
    placement.ShowCmd = kShowMaximized;
  }
  placement.MinPosition = StoredPoint(window, kMinPositionProperty);
  placement.MaxPosition = StoredPoint(window, kMaxPositionProperty);
  QRect normal = window.normalGeometry();
  // When Qt reports no normal geometry, the current geometry stands in.
  if (normal.isNull())
    normal = window.geometry();
  // Width and height become exclusive edges: left 10 and width 100 give Right 110.
  placement.NormalPosition = {normal.left(), normal.top(), normal.left() + normal.width(),
                              normal.top() + normal.height()};
  return placement;
}

void SetWindowPlacement(QWidget& window, const WindowPlacement& placement) {
  window.setProperty(kMinPositionProperty,
                     QPoint(placement.MinPosition.X, placement.MinPosition.Y));
  window.setProperty(kMaxPositionProperty,
                     QPoint(placement.MaxPosition.X, placement.MaxPosition.Y));

  const Rect& r = placement.NormalPosition;
  // Beyond the whole desktop a size can only be a stray value.
  QSize most = window.maximumSize();
  // Starts from the window's maximum and is bounded by the available size of the whole virtual
  // desktop.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    most = most.boundedTo(screen->availableVirtualSize());
  const int width =
      Extent(static_cast<std::int64_t>(r.Right) - r.Left, window.width(), most.width());
  const int height =
      Extent(static_cast<std::int64_t>(r.Bottom) - r.Top, window.height(), most.height());
  QPoint topLeft(r.Left, r.Top);
  if (!OnSomeScreen(r.Left, r.Top, width, height)) {
    // Its frame goes to the corner, as a window placed there by its form.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Adds the frame's offset: with a 30-pixel title bar on a screen at 0,0, the client area goes
    // to (0, 30) so the frame sits at the corner.
    topLeft = (screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0)) +
              (window.geometry().topLeft() - window.frameGeometry().topLeft());
  }
  AskPlacement(window, topLeft);
  // The rectangle is the normal one: leave any other state before it is applied.
  window.setWindowState(Qt::WindowNoState);
  window.setGeometry(QRect(topLeft, QSize(width, height)));

  Qt::WindowStates state = Qt::WindowNoState;
  // Any other show command leaves the window in the normal state.
  if (placement.ShowCmd == kShowMaximized) {
    state = Qt::WindowMaximized;
  } else if (IsMinimizedCommand(placement.ShowCmd)) {
    state = Qt::WindowMinimized;
    if ((placement.Flags & kPlaceRestoreToMaximized) != 0)
      state |= Qt::WindowMaximized;
  }
  window.setWindowState(state);
}

}  // namespace platform
