#pragma once

#include <cstdint>

namespace platform {

// The screen's logical resolution in pixels per inch (96 at normal settings, and without a
// screen).
[[nodiscard]] std::int32_t ScreenPixelsPerInch();

}  // namespace platform
