/*
 * Takes, edge by edge, the largest margin over the application's visible top-level windows other
 * than the given one; with none of them visible, every margin stays zero.
 */
#include "platform/window/WindowFrame.h"

#include <QGuiApplication>
#include <QMargins>
#include <QWindow>

#include <algorithm>

namespace platform {
namespace {

QMargins Larger(const QMargins& a, const QMargins& b) {
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

}  // namespace

QMargins FrameOfOtherWindows(const QWindow& window) {
  QMargins frame;
  for (const QWindow* other : QGuiApplication::topLevelWindows()) {
    if (other != &window && other->isVisible())
      frame = Larger(frame, other->frameMargins());
  }
  return frame;
}

}  // namespace platform
