#pragma once

class QDialog;

namespace platform {

// Centres the dialog at each opening, with the frame the window manager draws around it, on the
// screen of the window that owns it (the main window at the root of its owners), wherever the
// dialog was last. The window manager tells a window's frame only once it has shown it; until the
// dialog's first opening has been shown, its frame is taken to be as large as the frames of
// the application's windows on screen, which the same window manager draws.
void CentreOnScreen(QDialog& dialog);

}  // namespace platform
