/*
 * Tests how the toolkit's display platform is chosen and what that choice leaves in the
 * environment. ChooseDisplayPlatform is a pure function of DisplayFacts that returns a value for
 * QT_QPA_PLATFORM, or an empty one to leave the toolkit's own choice. SetDisplayPlatform applies
 * the choice, and ForgetDisplayPlatform takes back only a value the program set, so the two are
 * called as a pair.
 */
#include "platform/window/DisplayPlatform.h"

#include "ui/UiTestSupport.h"

#include <QFileInfo>
#include <QLibraryInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Case {
  const char* What;
  platform::DisplayFacts Facts;
  const char* Choice;
};

TEST(ChooseDisplayPlatform, X11FirstOnAWaylandSessionWithAnXServerUnlessTheUserNamedOne) {
  // Going by the case names, each entry gives the user's QT_QPA_PLATFORM, WAYLAND_DISPLAY, the
  // session type, DISPLAY, the arguments and whether the xcb plugin is installed. "xcb;wayland" is
  // chosen only when there is a Wayland sign, an X display and the plugin, and neither the
  // variable nor a -platform option with a name has picked a platform already.
  const Case cases[] = {
      {"an X11 session", {"", "", "x11", ":0", {}, true}, ""},
      {"a Wayland session with XWayland",
       {"", "wayland-0", "wayland", ":0", {}, true},
       "xcb;wayland"},
      {"a Wayland display only", {"", "wayland-0", "", ":0", {}, true}, "xcb;wayland"},
      {"a Wayland session type only", {"", "", "wayland", ":1", {}, true}, "xcb;wayland"},
      {"Wayland without an X server", {"", "wayland-0", "wayland", "", {}, true}, ""},
      {"Wayland without the xcb plugin", {"", "wayland-0", "wayland", ":0", {}, false}, ""},
      {"the user's platform", {"wayland", "wayland-0", "wayland", ":0", {}, true}, ""},
      {"the user's xcb", {"xcb", "", "x11", ":0", {}, true}, ""},
      {"the user's offscreen", {"offscreen", "wayland-0", "wayland", ":0", {}, true}, ""},
      {"an empty QT_QPA_PLATFORM", {"", "wayland-0", "wayland", ":0", {}, true}, "xcb;wayland"},
      {"-platform", {"", "wayland-0", "wayland", ":0", {"-platform", "wayland"}, true}, ""},
      {"--platform", {"", "wayland-0", "wayland", ":0", {"--platform", "wayland"}, true}, ""},
      {"-platform after a file",
       {"", "wayland-0", "wayland", ":0", {"capture.pbin", "-platform", "wayland"}, true},
       ""},
      // The toolkit reads no platform from a last "-platform" without a name.
      {"-platform without a name",
       {"", "wayland-0", "wayland", ":0", {"-platform"}, true},
       "xcb;wayland"},
      {"a file named like the option",
       {"", "wayland-0", "wayland", ":0", {"platform", "wayland"}, true},
       "xcb;wayland"},
      {"another session type", {"", "", "tty", ":0", {}, true}, ""},
      {"no display at all", {"", "", "", "", {}, true}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ChooseDisplayPlatform(c.Facts), c.Choice) << c.What;
}

// An unset variable is reported as "-" so that it is told apart from an empty one.
std::string Platform() {
  const char* value = std::getenv("QT_QPA_PLATFORM");
  return value != nullptr ? value : "-";
}

TEST(SetDisplayPlatform, TheProgramsChoiceLastsUntilTheApplicationExistsTheUsersForGood) {
  // Without the xcb plugin the choice is empty, as the table shows, so this test needs the plugin
  // installed.
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so"))
    GTEST_SKIP() << "the toolkit's xcb platform is not installed";
  // These two variables lead to "xcb;wayland" while QT_QPA_PLATFORM is unset; argv holds a file
  // name, not a -platform option.
  const uitest::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
  const uitest::ScopedEnv display("DISPLAY", ":0");
  const char* const argv[] = {"pelidrom", "capture.pbin"};
  {
    const uitest::ScopedEnv unset("QT_QPA_PLATFORM", nullptr);
    platform::SetDisplayPlatform(2, argv);
    EXPECT_EQ(Platform(), "xcb;wayland");
    platform::ForgetDisplayPlatform();
    EXPECT_EQ(Platform(), "-");
  }
  // A value the user set is still there after the pair of calls.
  const uitest::ScopedEnv users("QT_QPA_PLATFORM", "offscreen");
  platform::SetDisplayPlatform(2, argv);
  platform::ForgetDisplayPlatform();
  EXPECT_EQ(Platform(), "offscreen");
}

}  // namespace
