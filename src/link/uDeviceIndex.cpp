/*
 * Holds one process-wide device number, zero at start.
 */
#include "link/uDeviceIndex.h"

std::int32_t gDeviceIndex = 0;
