#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Right and bottom edges are exclusive: (0, 0, 2, 1) covers the pixels (0, 0) and (1, 0).
struct Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  [[nodiscard]] constexpr std::int32_t Width() const { return Right - Left; }
  [[nodiscard]] constexpr std::int32_t Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A logical coordinate in device pixels at the given ratio, rounded as the painter rounds the
// edges of a fill, so that a copy in device pixels meets what was filled.
[[nodiscard]] inline std::int32_t ToDevicePixels(std::int32_t logical, double ratio) {
  if (ratio == 1.0)
    return logical;
  return static_cast<std::int32_t>(std::floor(static_cast<double>(logical) * ratio + 0.5));
}

}  // namespace platform
