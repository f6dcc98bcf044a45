#pragma once

class QPalette;

namespace platform {

// Whether the palette's window colour is dark. The pictures drawn on the window's own ground
// (the command icons, the about box's logo) are made for a light one and take a variant that
// reads on a dark one; the drawing surfaces stay light in any case (see SurfaceColor).
[[nodiscard]] bool IsDarkGround(const QPalette& palette);

}  // namespace platform
