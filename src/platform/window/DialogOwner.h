#pragma once

class QWidget;

namespace platform {

// Gives every dialog window that shows without an owner of its own one: the window that has
// the keyboard then, else the main window. Without it the window manager stacks such a dialog
// in the normal band, below a main window that stays on top, where it holds the keyboard
// unseen. The dialog has placed itself by then (centred on the screen), and gives its owner up
// again when it hides, so that each showing places it and picks its owner anew. Call once, with
// the main window; it holds for the main window's life.
void OwnDialogsBy(QWidget& mainWindow);

}  // namespace platform
