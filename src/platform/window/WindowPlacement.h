#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>

class QWidget;

namespace platform {

inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShowMinimized = 2;
inline constexpr std::int32_t kShowMaximized = 3;
// In Flags: a minimised window comes back maximised.
inline constexpr std::int32_t kPlaceRestoreToMaximized = 2;

// Where a top-level window is and how it is shown. NormalPosition is the window's rectangle in
// the normal state (right and bottom exclusive), kept while the window is maximised or
// minimised; like the window's geometry, it leaves out the frame that the window system adds. The
// window system here has no positions of its own for a minimised or maximised window: those two are
// kept with the window as they were set, (-1, -1) until then.
struct WindowPlacement {
  std::int32_t Flags = 0;
  std::int32_t ShowCmd = kShowNormal;
  Point MinPosition{-1, -1};
  Point MaxPosition{-1, -1};
  Rect NormalPosition;
};

[[nodiscard]] WindowPlacement GetWindowPlacement(const QWidget& window);

// Applies the whole record. As a window system does, it keeps the window within reach: a
// normal rectangle without a positive width or height keeps the window's current width or
// height, and the rectangle is fitted onto a screen with the window's frame (FitOnScreen): one
// whose frame lies on a screen is kept to the pixel. The rectangle the window has already leaves
// it where it is. The frame is the window manager's, once it
// has framed the window; until then it is guessed from the application's other windows, and
// the rectangle is fitted again when the frame is known, at the first showing in the normal
// state. A maximised window is maximised on the screen its rectangle was fitted onto. Where the
// window system places windows itself (Wayland), the rectangle is kept as saved. A show command
// that names no minimised or maximised state shows the window normal, never hidden.
void SetWindowPlacement(QWidget& window, const WindowPlacement& placement);

}  // namespace platform
