#pragma once

#include <string>
#include <vector>

namespace platform {

// What the choice of the toolkit's window-system platform looks at.
struct DisplayFacts {
  std::string QtPlatform;              // QT_QPA_PLATFORM
  std::string WaylandDisplay;          // WAYLAND_DISPLAY
  std::string SessionType;             // XDG_SESSION_TYPE
  std::string X11Display;              // DISPLAY
  std::vector<std::string> Arguments;  // those after the program's name
  bool X11PluginInstalled = false;     // the toolkit's xcb platform
};

// The platforms to hand to the toolkit, in the order it tries them, or empty to leave it its own
// choice. On a Wayland session with an X server at hand (XWayland), X11 comes first: there a
// window can keep itself above the others and place itself, and its dialogs and keys behave as
// the program expects. Wayland follows, for an X server that does not answer. A platform that
// the user named (QT_QPA_PLATFORM, -platform) always wins.
[[nodiscard]] std::string ChooseDisplayPlatform(const DisplayFacts& facts);

// Before the application object exists: hands this process's choice to the toolkit.
void SetDisplayPlatform(int argc, const char* const argv[]);
// Once the application object exists: takes a choice that SetDisplayPlatform made out of the
// environment again, so that programs started later (the help page's viewer) get the user's own.
void ForgetDisplayPlatform();

}  // namespace platform
