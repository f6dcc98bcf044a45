// The dialogs of the built program on a desktop with a window manager (openbox), on an X server
// of its own (xvfb-run): each dialog and message box shows above the main window, also when the
// main window stays on top of other programs' windows, takes the keyboard and goes away with
// Escape; a fixed dialog's and a message box's title bar has room for the whole title, in
// English and in Japanese.
// Argument 1 is the built program, argument 2 the folder for the screenshots.
#include "EndToEnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using endtoend::Tool;
using endtoend::Viewable;
using endtoend::WaitFor;

constexpr int kShortWaitMs = 20000;

// A command that shows a dialog: its keys, and whether the dialog has a fixed size.
struct DialogCommand {
  const char* Name;
  QStringList Keys;
  bool Fixed;
};

const std::vector<DialogCommand>& Commands() {
  static const std::vector<DialogCommand> commands{
      {"About", {"F5"}, true},     {"Find", {"F6"}, true},         {"Jump", {"F7"}, true},
      {"SetupView", {"F8"}, true}, {"SetupMonitor", {"F9"}, true}, {"LongTime", {"F11"}, false},
      {"Open", {"F2"}, false},     {"SaveAs", {"F3"}, false},
  };
  return commands;
}

// The print setting needs a printer: the test queues, when they are up.
const DialogCommand* PrintSetting() {
  static const DialogCommand command{"PrintSetting", {"F12"}, true};
  return qEnvironmentVariableIsSet("PELIDROM_TEST_PRINT_OUT") ? &command : nullptr;
}

struct DesktopCase {
  const char* Name;
  bool StayOnTop;
  const char* Locale;
};

const DesktopCase kCases[] = {
    {"English", false, "en_US.UTF-8"},
    {"EnglishOnTop", true, "en_US.UTF-8"},
    {"JapaneseOnTop", true, "ja_JP.UTF-8"},
};

void PrintTo(const DesktopCase& c, std::ostream* out) {
  *out << c.Name;
}

// The ids of an xprop or xwininfo line ("0x1a00006"), in order, as decimal window ids.
std::vector<std::string> WindowIds(const std::string& text) {
  std::vector<std::string> ids;
  static const QRegularExpression id("0x[0-9a-fA-F]+");
  for (auto it = id.globalMatch(QString::fromStdString(text)); it.hasNext();)
    ids.push_back(std::to_string(it.next().captured().toULongLong(nullptr, 16)));
  return ids;
}

// The window manager's stacking order, bottom first.
std::vector<std::string> Stacking() {
  const std::string list = Tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  return WindowIds(list.substr(std::min(list.find('#'), list.size())));
}

// The children of a window: id, width, height, x, y, as xwininfo lists them.
struct Child {
  std::string Id;
  int Width, Height, X, Y;
};

std::vector<Child> Children(const std::string& window) {
  std::vector<Child> children;
  static const QRegularExpression line(R"(^\s+(0x[0-9a-f]+) .*\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))");
  const QString text = QString::fromStdString(
      Tool("xwininfo", {"-children", "-id", QString::fromStdString(window)}));
  for (const QString& l : text.split('\n')) {
    const QRegularExpressionMatch m = line.match(l);
    if (m.hasMatch())
      children.push_back({m.captured(1).toStdString(), m.captured(2).toInt(), m.captured(3).toInt(),
                          m.captured(4).toInt(), m.captured(5).toInt()});
  }
  return children;
}

// The width openbox leaves for the title of the client window: its frame's title bar holds the
// title label beside the icon and the buttons. -1 when the frame is not found.
int TitleLabelWidth(const std::string& client) {
  const std::string tree = Tool("xwininfo", {"-children", "-id", QString::fromStdString(client)});
  const std::size_t at = tree.find("Parent window id:");
  if (at == std::string::npos)
    return -1;
  const std::vector<std::string> parent = WindowIds(tree.substr(at, 40));
  if (parent.empty())
    return -1;
  int widest = -1;
  for (const Child& bar : Children(parent.front())) {
    // The title bar: a child of the frame at its top, one line of text high; the label is the
    // widest of its shown children.
    if (bar.Y > 2 || bar.Height < 12 || bar.Height > 40)
      continue;
    for (const Child& item : Children(bar.Id)) {
      if (item.Height >= 10 && Viewable(item.Id))
        widest = std::max(widest, item.Width);
    }
  }
  return widest;
}

// The title's width in openbox's title font: "sans", 8 points, bold, at the X server's
// 100 dots per inch.
int TitleTextWidth(const std::string& title) {
  QFont font(QStringLiteral("Sans"));
  font.setBold(true);
  font.setPixelSize(11);
  return QFontMetrics(font).horizontalAdvance(QString::fromStdString(title));
}

class DialogStackingTest : public endtoend::DesktopTest,
                           public ::testing::WithParamInterface<DesktopCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    std::ofstream(Path("key.ini"))
        << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nOpen=F2\r\nSaveAs=F3\r\nAbout=F5\r\nFind=F6\r\n"
           "Jump=F7\r\nViewSetting=F8\r\nCommSetting=F9\r\nModeLong=F11\r\nPrintSetting=F12\r\n";
    if (GetParam().StayOnTop)
      std::ofstream(Path("pelidrom.ini")) << "[Main]\r\nStayOnTop=1\r\n";
    FLocale = GetParam().Locale;
  }

  [[nodiscard]] std::string Keep(const std::string& name) const {
    return endtoend::KeepScreen(std::string("stacking-") + GetParam().Name + "-" + name);
  }

  // The program's window besides the main window, once there is exactly one.
  [[nodiscard]] std::string OtherWindow() const {
    return DesktopTest::OtherWindow(FMain, kShortWaitMs);
  }

  // The window manager's title bar shows the window's whole title.
  void ExpectWholeTitle(const std::string& window, const std::string& what) {
    const std::string title = Tool("xdotool", {"getwindowname", QString::fromStdString(window)});
    EXPECT_GE(TitleLabelWidth(window), TitleTextWidth(title))
        << what << ": the title \"" << title << "\" is cut; " << Keep(what);
  }

  // The dialog shows over the main window and has the keyboard; Escape closes it.
  void ExpectOnTopAndClose(const std::string& dialog, const std::string& what) {
    std::vector<std::string> stacking;
    const bool above = WaitFor([&] {
      stacking = Stacking();
      const auto main = std::find(stacking.begin(), stacking.end(), FMain);
      const auto shown = std::find(stacking.begin(), stacking.end(), dialog);
      return main != stacking.end() && shown != stacking.end() && shown > main;
    });
    EXPECT_TRUE(above) << what << " is stacked below the main window; " << Keep(what);
    EXPECT_TRUE(
        WaitFor([&] { return Tool("xdotool", {"getwindowfocus"}) == dialog; }, kShortWaitMs))
        << what << " does not have the keyboard; " << Keep(what);
    // The window manager's minimise button on the dialog: an owned window goes with its owner
    // and comes back with it, never holding the keyboard unseen.
    EXPECT_TRUE(endtoend::Minimise(dialog, kShortWaitMs))
        << what << " was not minimised; " << Keep(what + "-minimising");
    Tool("xdotool", {"windowactivate", QString::fromStdString(FMain)});
    EXPECT_TRUE(
        WaitFor([&] { return Viewable(dialog) && Tool("xdotool", {"getwindowfocus"}) == dialog; },
                kShortWaitMs))
        << what << " does not come back with the main window; " << Keep(what + "-minimised");
    Tool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(
        WaitFor([&] { return VisibleWindows() == std::vector<std::string>{FMain}; }, kShortWaitMs))
        << what << " stays after Escape: " << Describe(VisibleWindows()) << "; "
        << Keep(what + "-escape");
  }

  std::string FMain;
};

TEST_P(DialogStackingTest, EveryDialogShowsAboveTheMainWindowAndTakesTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  FMain = FindWindow("Version");
  ASSERT_FALSE(FMain.empty()) << "no main window";
  const bool above =
      Tool("xprop", {"-id", QString::fromStdString(FMain), "_NET_WM_STATE"}).find("ABOVE") !=
      std::string::npos;
  EXPECT_EQ(above, GetParam().StayOnTop);

  std::vector<DialogCommand> commands = Commands();
  if (const DialogCommand* printSetting = PrintSetting())
    commands.push_back(*printSetting);
  for (const DialogCommand& command : commands) {
    Tool("xdotool", {"windowactivate", "--sync", QString::fromStdString(FMain)});
    Tool("xdotool", QStringList{"key", "--clearmodifiers"} + command.Keys);
    const std::string dialog = OtherWindow();
    ASSERT_FALSE(dialog.empty()) << command.Name << " did not show; " << Keep(command.Name);
    if (command.Fixed)
      ExpectWholeTitle(dialog, command.Name);
    ExpectOnTopAndClose(dialog, command.Name);
    if (HasFailure())
      return;
  }

  // A message box: a name that does not exist, opened.
  Tool("xdotool", {"windowactivate", "--sync", QString::fromStdString(FMain)});
  Tool("xdotool", {"key", "--clearmodifiers", "F2"});
  const std::string open = OtherWindow();
  ASSERT_FALSE(open.empty()) << "no open dialog; " << Keep("missing");
  Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
  Tool("xdotool", {"type", FExeDir.filePath("missing.pbin")});
  Tool("xdotool", {"key", "Return"});
  std::string box;
  ASSERT_TRUE(WaitFor([&] {
    box = OtherWindow();
    return !box.empty() && box != open;
  })) << "no message box; "
      << Keep("missing");
  ExpectWholeTitle(box, "FileNotFound");
  ExpectOnTopAndClose(box, "FileNotFound");
  Exit(FMain);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DialogStackingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
