#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <span>

namespace platform {

// The widths of the frame the window manager draws around a window's client area.
struct FrameMargins {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend constexpr bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

struct Size {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The client rectangle for a window that is to be restored at TopLeft with Size, on screens
// whose available areas (the desktop's panels left out) are Areas, the primary screen's first.
// A window whose frame lies wholly on one area keeps its rectangle to the pixel. Any other
// goes to the area its frame overlaps most (the first when it overlaps none) and is moved just
// enough to lie inside it, frame included; it is made smaller only where it is larger than
// the area, never below Minimum, and one that stays larger keeps its top-left corner, with
// its title bar, on the area. Without areas the rectangle is kept. The position may be any
// 32-bit value; Size is positive.
[[nodiscard]] Rect FitOnScreen(std::span<const Rect> areas, Point topLeft, Size size,
                               const FrameMargins& frame, Size minimum);

}  // namespace platform
