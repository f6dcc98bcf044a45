#include "platform/window/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

// In 64 bits: a stored position near the 32-bit limits plus a size or a frame must not wrap.
struct Span {
  std::int64_t Low = 0;
  std::int64_t High = 0;  // exclusive
  [[nodiscard]] std::int64_t Length() const { return High - Low; }
};

std::int64_t Overlap(const Span& a, const Span& b) {
  return std::max<std::int64_t>(0, std::min(a.High, b.High) - std::max(a.Low, b.Low));
}

bool Inside(const Span& inner, const Span& outer) {
  return inner.Low >= outer.Low && inner.High <= outer.High;
}

// The client's extent along one axis: cut to what the area leaves beside the frame, but never
// below the minimum.
std::int64_t Fitted(std::int64_t client, std::int64_t frame, std::int64_t area,
                    std::int64_t minimum) {
  return std::max(std::min(client, area - frame), minimum);
}

// The frame's low edge moved just enough for the frame to lie in the area; a frame longer
// than the area starts where the area starts.
std::int64_t Moved(std::int64_t low, std::int64_t length, const Span& area) {
  return std::max(std::min(low, area.High - length), area.Low);
}

std::int32_t Saturated(std::int64_t edge) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(edge, INT32_MAX));
}

}  // namespace

Rect FitOnScreen(std::span<const Rect> areas, Point topLeft, Size size, const FrameMargins& frame,
                 Size minimum) {
  if (areas.empty())
    return {topLeft.X, topLeft.Y, Saturated(static_cast<std::int64_t>(topLeft.X) + size.Width),
            Saturated(static_cast<std::int64_t>(topLeft.Y) + size.Height)};
  const std::int64_t frameWidth = static_cast<std::int64_t>(frame.Left) + frame.Right;
  const std::int64_t frameHeight = static_cast<std::int64_t>(frame.Top) + frame.Bottom;
  const Span outerX{static_cast<std::int64_t>(topLeft.X) - frame.Left,
                    static_cast<std::int64_t>(topLeft.X) + size.Width + frame.Right};
  const Span outerY{static_cast<std::int64_t>(topLeft.Y) - frame.Top,
                    static_cast<std::int64_t>(topLeft.Y) + size.Height + frame.Bottom};

  const Rect* best = &areas.front();
  std::int64_t bestOverlap = 0;
  for (const Rect& area : areas) {
    const Span x{area.Left, area.Right};
    const Span y{area.Top, area.Bottom};
    if (Inside(outerX, x) && Inside(outerY, y))
      return {topLeft.X, topLeft.Y, topLeft.X + size.Width, topLeft.Y + size.Height};
    const std::int64_t overlap = Overlap(outerX, x) * Overlap(outerY, y);
    if (overlap > bestOverlap) {
      bestOverlap = overlap;
      best = &area;
    }
  }

  const Span x{best->Left, best->Right};
  const Span y{best->Top, best->Bottom};
  const std::int64_t width = Fitted(size.Width, frameWidth, x.Length(), minimum.Width);
  const std::int64_t height = Fitted(size.Height, frameHeight, y.Length(), minimum.Height);
  const std::int64_t left = Moved(outerX.Low, width + frameWidth, x) + frame.Left;
  const std::int64_t top = Moved(outerY.Low, height + frameHeight, y) + frame.Top;
  // On an area every edge is a 32-bit value again.
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
          static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(top + height)};
}

}  // namespace platform
