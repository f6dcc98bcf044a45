#pragma once

#include <optional>

class QString;

namespace platform {

// The default resolution that a CUPS queue reports (a PPD's default resolution, or a driverless
// printer's own), in dots per inch; nothing when the queue is unknown, unreachable or reports
// none. Asks the scheduler, which takes some milliseconds.
[[nodiscard]] std::optional<int> QueueDefaultResolution(const QString& queue);

}  // namespace platform
