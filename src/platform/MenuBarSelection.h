#pragma once

class QMenuBar;

namespace platform {

// Makes the menu bar show its selected title while it has the keyboard without an open menu:
// after Alt, or after Escape closed a menu. Some styles mark a title only while its menu is
// open, which leaves no sign on screen of where the keys go. Call once, after creating the bar.
void ShowKeyboardSelection(QMenuBar& bar);

}  // namespace platform
