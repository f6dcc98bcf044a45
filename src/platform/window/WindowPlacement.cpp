#include "platform/window/WindowPlacement.h"

#include "platform/window/ScreenFit.h"
#include "platform/window/WindowFrame.h"
#include "platform/window/WindowServices.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr const char* kMinPositionProperty = "platform.PlaceMinPos";
constexpr const char* kMaxPositionProperty = "platform.PlaceMaxPos";

Point StoredPoint(const QWidget& window, const char* property) {
  const QVariant value = window.property(property);
  if (!value.isValid())
    return {-1, -1};
  const QPoint p = value.toPoint();
  return {p.x(), p.y()};
}

bool IsMinimizedCommand(std::int32_t showCmd) {
  // SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_FORCEMINIMIZE.
  return showCmd == kShowMinimized || showCmd == 6 || showCmd == 7 || showCmd == 11;
}

// The available areas of the screens, the primary screen's first; none where the window
// system places windows itself, and the saved rectangle is then kept for a desktop that uses it.
std::vector<Rect> ScreenAreas() {
  std::vector<Rect> areas;
  if (!PlatformOffers(QGuiApplication::platformName().toStdString(), TWindowService::Placement))
    return areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&areas](const QScreen& screen) {
    const QRect g = screen.availableGeometry();
    areas.push_back({g.x(), g.y(), g.x() + g.width(), g.y() + g.height()});
  };
  if (primary != nullptr)
    add(*primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary)
      add(*screen);
  }
  return areas;
}

// The rectangle the window takes for a saved one at TopLeft with Size, its frame as given.
QRect Fitted(const QWidget& window, const QPoint& topLeft, const QSize& size,
             const QMargins& frame) {
  const QSize least = window.minimumSize();
  const Rect r = FitOnScreen(
      ScreenAreas(), {topLeft.x(), topLeft.y()}, platform::Size{size.width(), size.height()},
      {frame.left(), frame.top(), frame.right(), frame.bottom()}, {least.width(), least.height()});
  return {r.Left, r.Top, r.Width(), r.Height()};
}

constexpr const char* kFrameMendName = "platform.PlacementFrameMend";

// Lives as the window's child while the frame that its placement counted is a guess. The
// window manager tells the frame once it has framed the window; once the window shows in the
// normal state at the rectangle it was given (at once, or when a window started maximised or
// minimised is restored), that rectangle is fitted again with the frame. The window manager
// restores a maximised window in steps, through other rectangles: the mend waits for the one
// it was given.
class FrameMend : public QObject {
 public:
  FrameMend(QWidget& window, QWindow& handle, const QPoint& topLeft, const QSize& size,
            const QRect& placed, const QMargins& guess)
      : QObject(&window),
        FWindow(window),
        FHandle(&handle),
        FTopLeft(topLeft),
        FSize(size),
        FPlaced(placed),
        FGuess(guess) {
    setObjectName(kFrameMendName);
    handle.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == FHandle &&
        (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) &&
        FHandle->isExposed() && FWindow.windowState() == Qt::WindowNoState &&
        FWindow.geometry() == FPlaced)
      Mend();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Mend() {
    const QMargins known = FHandle->frameMargins();
    if (known.isNull())
      return;
    FHandle->removeEventFilter(this);
    if (known != FGuess) {
      const QRect fitted = Fitted(FWindow, FTopLeft, FSize, known);
      if (fitted != FPlaced)
        FWindow.setGeometry(fitted);
    }
    deleteLater();
  }

  QWidget& FWindow;
  QPointer<QWindow> FHandle;
  QPoint FTopLeft;
  QSize FSize;
  QRect FPlaced;
  QMargins FGuess;
};

// The state the show command names; none for a command that would hide the window.
Qt::WindowStates ShownState(const WindowPlacement& placement) {
  if (placement.ShowCmd == kShowMaximized)
    return Qt::WindowMaximized;
  if (!IsMinimizedCommand(placement.ShowCmd))
    return Qt::WindowNoState;
  if ((placement.Flags & kPlaceRestoreToMaximized) != 0)
    return Qt::WindowMinimized | Qt::WindowMaximized;
  return Qt::WindowMinimized;
}

// A stored extent, when it is one the window can take; else the window's current one.
int Extent(std::int64_t stored, int current, int maximum) {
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
    if (state.testFlag(Qt::WindowMaximized))
      placement.Flags = kPlaceRestoreToMaximized;
  } else if (state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowFullScreen)) {
    placement.ShowCmd = kShowMaximized;
  }
  placement.MinPosition = StoredPoint(window, kMinPositionProperty);
  placement.MaxPosition = StoredPoint(window, kMaxPositionProperty);
  QRect normal = window.normalGeometry();
  if (normal.isNull())
    normal = window.geometry();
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
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    most = most.boundedTo(screen->availableVirtualSize());
  const QSize size(
      Extent(static_cast<std::int64_t>(r.Right) - r.Left, window.width(), most.width()),
      Extent(static_cast<std::int64_t>(r.Bottom) - r.Top, window.height(), most.height()));
  const QPoint saved(r.Left, r.Top);
  QRect current = window.normalGeometry();
  if (current.isNull())
    current = window.geometry();
  const Qt::WindowStates state = ShownState(placement);
  delete window.findChild<QObject*>(kFrameMendName, Qt::FindDirectChildrenOnly);
  // The rectangle is the normal one: leave any other state before it is applied.
  window.setWindowState(Qt::WindowNoState);
  // The rectangle the window has already moves nothing: the window stays where its form put it.
  if (saved != current.topLeft() || size != current.size()) {
    // A window the window manager has framed tells its frame; a new one can only be guessed at.
    QWindow* handle = window.windowHandle();
    const QMargins known = handle != nullptr ? handle->frameMargins() : QMargins();
    const QMargins frame =
        !known.isNull() || handle == nullptr ? known : FrameOfOtherWindows(*handle);
    const QRect normal = Fitted(window, saved, size, frame);
    AskPlacement(window, normal.topLeft());
    window.setGeometry(normal);
    if (known.isNull() && handle != nullptr && !ScreenAreas().empty())
      new FrameMend(window, *handle, saved, size, normal, frame);
  }
  window.setWindowState(state);
}

}  // namespace platform
