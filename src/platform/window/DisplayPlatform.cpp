/*
 * Picks the toolkit's window-system platform before the application object exists, and takes that
 * pick back afterwards. SetDisplayPlatform gathers the environment, the arguments after the
 * program's name and whether the xcb plugin file exists into DisplayFacts. It lets
 * ChooseDisplayPlatform decide and writes a non-empty choice into QT_QPA_PLATFORM, noting that in
 * gChoiceMade. ForgetDisplayPlatform unsets the variable only when that note is set, so a value
 * the user gave stays.
 */
#include "platform/window/DisplayPlatform.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace platform {
namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

// QT_QPA_PLATFORM is the program's, not the user's.
bool gChoiceMade = false;

// As the toolkit reads its arguments: "-platform name" or "--platform name".
bool NamesPlatform(const std::vector<std::string>& arguments) {
  // The bound i + 1 < size counts a flag only when another argument follows it, so a trailing
  // "-platform" alone names nothing.
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-platform" || arguments[i] == "--platform")
      return true;
  }
  return false;
}

std::string Variable(const char* name) {
  return qEnvironmentVariable(name).toStdString();
}

bool X11PluginInstalled() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
  return QFileInfo::exists(folder + "/libqxcb.so");
}

}  // namespace

std::string ChooseDisplayPlatform(const DisplayFacts& facts) {
  if (!facts.QtPlatform.empty() || NamesPlatform(facts.Arguments))
    return {};
  const bool wayland = !facts.WaylandDisplay.empty() || facts.SessionType == "wayland";
  if (!wayland || facts.X11Display.empty() || !facts.X11PluginInstalled)
    return {};
  return "xcb;wayland";
}

void SetDisplayPlatform(int argc, const char* const argv[]) {
  DisplayFacts facts{Variable(kPlatformVariable),
                     Variable("WAYLAND_DISPLAY"),
                     Variable("XDG_SESSION_TYPE"),
                     Variable("DISPLAY"),
                     {},
                     X11PluginInstalled()};
  // Starts at 1 to leave out the program's name, as DisplayFacts::Arguments expects.
  for (int i = 1; i < argc; ++i)
    facts.Arguments.emplace_back(argv[i]);
  const std::string choice = ChooseDisplayPlatform(facts);
  if (choice.empty())
    return;
  qputenv(kPlatformVariable, QByteArray::fromStdString(choice));
  gChoiceMade = true;
}

void ForgetDisplayPlatform() {
  if (!gChoiceMade)
    return;
  qunsetenv(kPlatformVariable);
  gChoiceMade = false;
}

}  // namespace platform
