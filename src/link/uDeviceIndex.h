#pragma once

#include <cstdint>

// The instance index: 0 for the first running instance of the program, 1 for the second. Set
// once by the program start before any window or thread exists, read-only afterwards; it selects
// the box to open and names the page file.
extern std::int32_t gDeviceIndex;
