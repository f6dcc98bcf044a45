#pragma once

#include "platform/draw/Geometry.h"

#include <ostream>

// Readable failure messages for the platform's geometry in gtest expectations.
namespace platform {

inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.X << ", " << p.Y << ")";
}

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

}  // namespace platform
