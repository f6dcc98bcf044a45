#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window above the normal windows of other programs, or lets it go back
// among them. The window keeps its window of the window system, and with it its state and the
// normal rectangle a maximised window goes back to; changing the flag the toolkit's usual way
// would make a new one, which knows only the rectangle the window has at that moment. Where the
// window system does not keep windows on top, that is told once (AskStayOnTop).
void SetStayOnTop(QWidget& window, bool onTop);

}  // namespace platform
