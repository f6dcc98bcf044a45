#pragma once

class QShowEvent;

namespace platform {

// Whether a show event opens the window, that is, the program shows it. The window system's
// own show events, when it maps the window again after the window or its owner was minimised,
// are no openings: the window comes back as it was left, and its opening steps do not run.
[[nodiscard]] bool IsOpening(const QShowEvent& event);

}  // namespace platform
