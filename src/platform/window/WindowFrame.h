#pragma once

class QMargins;
class QWindow;

namespace platform {

// The largest frame around the application's windows on screen other than Window. The window
// manager tells a window's frame only once it has framed it; until then, the frames it draws
// around the application's other windows are the best guess.
[[nodiscard]] QMargins FrameOfOtherWindows(const QWindow& window);

}  // namespace platform
