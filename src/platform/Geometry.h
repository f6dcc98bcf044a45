#pragma once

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

}  // namespace platform
