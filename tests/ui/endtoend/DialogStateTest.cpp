// The dialogs of the built program on a desktop with a window manager (openbox), on an X server
// of its own (xvfb-run), while the window system hides and shows them: a dialog that goes with
// its minimised main window, that is minimised alone or that stays on another desktop comes
// back as the user left it; the long-time dialog still ends its log with Stop. Every opening
// of a dialog is centred on the screen with its frame. Stay On Top keeps the main window's
// normal rectangle while it is maximised. Argument 1 is the built program, argument 2 the
// folder for the screenshots.
#include "EndToEnd.h"
#include "support/BoxSim.h"

#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using endtoend::FrameRectangle;
using endtoend::Minimise;
using endtoend::ReadAll;
using endtoend::Rectangle;
using endtoend::Text;
using endtoend::Tool;
using endtoend::Viewable;
using endtoend::WaitFor;

constexpr int kShortWaitMs = 20000;

QString Id(const std::string& window) {
  return QString::fromStdString(window);
}

bool HasKeyboard(const std::string& window) {
  return Tool("xdotool", {"getwindowfocus"}) == window;
}

// The dialog's pixels; the caret of a text field blinks, so a state is the set of images seen
// over more than one blink.
QImage Shot(const std::string& window) {
  return QGuiApplication::primaryScreen()->grabWindow(std::stoul(window)).toImage();
}

std::vector<QImage> Looks(const std::string& window) {
  std::vector<QImage> looks;
  for (int i = 0; i < 5; ++i) {
    looks.push_back(Shot(window));
    QThread::msleep(300);
  }
  return looks;
}

bool LooksAsBefore(const std::string& window, const std::vector<QImage>& before) {
  return WaitFor(
      [&] {
        const QImage now = Shot(window);
        for (const QImage& look : before) {
          if (look == now)
            return true;
        }
        return false;
      },
      3000);
}

// A way of the window system to take a dialog off the screen and bring it back.
struct HideAndShow {
  const char* Name;
  std::function<void(const std::string& main, const std::string& dialog)> Hide;
  std::function<void(const std::string& main, const std::string& dialog)> Show;
};

const std::vector<HideAndShow>& HideAndShows() {
  static const std::vector<HideAndShow> ways{
      {"MainWindowMinimised",
       [](const std::string& main, const std::string&) { Minimise(main, kShortWaitMs); },
       [](const std::string& main, const std::string&) {
         Tool("xdotool", {"windowactivate", Id(main)});
       }},
      {"DialogMinimised",
       [](const std::string&, const std::string& dialog) { Minimise(dialog, kShortWaitMs); },
       [](const std::string& main, const std::string&) {
         Tool("xdotool", {"windowactivate", Id(main)});
       }},
      {"OtherDesktop",
       [](const std::string&, const std::string&) {
         Tool("xdotool", {"set_desktop", "1"});
       },
       [](const std::string&, const std::string&) {
         Tool("xdotool", {"set_desktop", "0"});
       }},
  };
  return ways;
}

class DialogStateTest : public endtoend::DesktopTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    std::ofstream(Path("key.ini"))
        << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nFind=F6\r\nJump=F7\r\nViewSetting=F8\r\n"
           "ModeLong=F11\r\n";
  }

  [[nodiscard]] static std::string Keep(const std::string& name) {
    return endtoend::KeepScreen("state-" + name);
  }

  void LaunchAndFindMain() {
    ASSERT_NO_FATAL_FAILURE(Launch({}));
    FMain = FindWindow("Version");
    ASSERT_FALSE(FMain.empty()) << "no main window; " << Keep("main");
  }

  // Gives the command's key to the main window and waits for the one dialog it opens.
  [[nodiscard]] std::string Open(const QString& key) const {
    Tool("xdotool", {"windowactivate", "--sync", Id(FMain)});
    Tool("xdotool", {"key", "--clearmodifiers", key});
    return OtherWindow(FMain, kShortWaitMs, true);
  }

  // The window system takes the dialog away and brings it back, with the keyboard.
  void HideAndShowAgain(const HideAndShow& way, const std::string& dialog,
                        const std::string& what) {
    way.Hide(FMain, dialog);
    ASSERT_TRUE(WaitFor([&] { return !Viewable(dialog); }, kShortWaitMs))
        << what << " stays on the screen; " << Keep(what + "-hiding");
    way.Show(FMain, dialog);
    ASSERT_TRUE(WaitFor([&] { return Viewable(dialog) && HasKeyboard(dialog); }, kShortWaitMs))
        << what << " does not come back with the keyboard; " << Keep(what + "-back");
  }

  void Close(const std::string& dialog, const std::string& what) {
    Tool("xdotool", {"key", "Escape"});
    EXPECT_TRUE(WaitFor([&] { return !Viewable(dialog); }, kShortWaitMs))
        << what << " stays after Escape; " << Keep(what + "-escape");
  }

  std::string FMain;
};

// A dialog and what the user does in it before the window system hides it.
struct DialogCase {
  const char* Name;
  const char* Key;
  QStringList Typed;
  QStringList Keys;
  const char* Locale;
};

void PrintTo(const DialogCase& c, std::ostream* out) {
  *out << c.Name;
}

class DialogKeepsItsStateTest : public DialogStateTest,
                                public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeepsItsStateTest, WhenTheWindowSystemHidesAndShowsIt) {
  const DialogCase& c = GetParam();
  FLocale = c.Locale;
  ASSERT_NO_FATAL_FAILURE(LaunchAndFindMain());
  const std::string dialog = Open(c.Key);
  ASSERT_FALSE(dialog.empty()) << c.Name << " did not open; " << Keep(c.Name);
  for (const QString& text : c.Typed)
    Tool("xdotool", {"type", "--delay", "50", text});
  for (const QString& key : c.Keys)
    Tool("xdotool", {"key", key});
  QThread::msleep(300);
  const std::vector<QImage> before = Looks(dialog);
  const std::string name = std::string(c.Name) + "-before";
  before.front().save(
      QString::fromStdString(endtoend::gArtefacts + "/pelidrom-state-" + name + ".png"));
  for (const HideAndShow& way : HideAndShows()) {
    const std::string what = std::string(c.Name) + "-" + way.Name;
    ASSERT_NO_FATAL_FAILURE(HideAndShowAgain(way, dialog, what));
    EXPECT_TRUE(LooksAsBefore(dialog, before))
        << what << ": the dialog does not show what it showed before; " << Keep(what);
  }
  Close(dialog, c.Name);
  Exit(FMain);
}

// From Setup View's first control to the radio button of the signal names chosen, and on to
// the other names.
const QStringList kToOtherSignalNames{"Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
                                      "Tab", "Tab", "Tab", "Tab", "Down"};

// Find: a text typed over the history's newest entry; Jump: a number; Setup View: the other
// signal names chosen, which the check boxes take at once.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogKeepsItsStateTest,
    ::testing::Values(DialogCase{"Find", "F6", {"41 42"}, {}, "en_US.UTF-8"},
                      DialogCase{"Jump", "F7", {"12"}, {}, "en_US.UTF-8"},
                      DialogCase{"SetupView", "F8", {}, kToOtherSignalNames, "en_US.UTF-8"},
                      DialogCase{"FindJapanese", "F6", {"41 42"}, {}, "ja_JP.UTF-8"},
                      DialogCase{
                          "SetupViewJapanese", "F8", {}, kToOtherSignalNames, "ja_JP.UTF-8"}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.Name); });

TEST_F(DialogStateTest, TheLongTimeDialogLogsOnAndStopEndsItAfterTheWindowSystemShowedItAgain) {
  const std::string logs = Path("logs");
  std::filesystem::create_directory(logs);
  std::ofstream(Path("pelidrom.ini")) << "[Main]\r\nPathLong=" << logs << "\r\n";
  endtoend::WriteWords(Path("sent.pbin"), endtoend::CountingWords(1000000));
  boxsim::Process box(boxsim::BuiltExecutable(), FBoxes.path().toStdString(), 0,
                      {"--traffic", "replay", "--file", Path("sent.pbin")});

  ASSERT_NO_FATAL_FAILURE(LaunchAndFindMain());
  const std::string dialog = Open("F11");
  ASSERT_FALSE(dialog.empty()) << "no long-time dialog; " << Keep("long");
  // Start has the focus when the dialog opens; once it is disabled, the folder list has it.
  Tool("xdotool", {"key", "space"});
  const auto logFiles = [&] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(logs))
      files.push_back(entry.path());
    return files;
  };
  ASSERT_TRUE(WaitFor([&] { return logFiles().size() == 1; })) << "no log; " << Keep("long-log");

  for (const HideAndShow& way : HideAndShows()) {
    const std::string what = std::string("LongTime-") + way.Name;
    ASSERT_NO_FATAL_FAILURE(HideAndShowAgain(way, dialog, what));
    // Escape is refused while the log runs; Close is disabled.
    Tool("xdotool", {"key", "Escape"});
    QThread::msleep(500);
    EXPECT_TRUE(Viewable(dialog)) << what << ": Escape closed the dialog while it logs";
  }
  // Stop, the right one of the two buttons at the dialog's top right, clicked: it ends the log
  // and Escape then closes the dialog.
  const QRect client = Rectangle(dialog);
  Tool("xdotool",
       {"mousemove", QString::number(client.right() - 80), QString::number(client.top() + 16)});
  Tool("xdotool", {"click", "1"});
  QThread::msleep(500);
  Close(dialog, "LongTime");
  EXPECT_EQ(logFiles().size(), 1U) << Keep("long-after");
  Exit(FMain);
}

TEST_F(DialogStateTest, EveryOpeningOfADialogIsCentredOnTheScreenWithItsFrame) {
  ASSERT_NO_FATAL_FAILURE(LaunchAndFindMain());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* key : {"F6", "F7", "F8"}) {
    std::vector<QRect> openings;
    for (int i = 0; i < 2; ++i) {
      const std::string dialog = Open(key);
      ASSERT_FALSE(dialog.empty()) << key << " did not open; " << Keep(key);
      const QRect frame = FrameRectangle(dialog);
      openings.push_back(Rectangle(dialog));
      EXPECT_NEAR(frame.center().x(), screen.center().x(), 1) << key << " at " << Text(frame);
      EXPECT_NEAR(frame.center().y(), screen.center().y(), 1) << key << " at " << Text(frame);
      Close(dialog, key);
    }
    EXPECT_EQ(Text(openings[0]), Text(openings[1])) << key;
  }
  Exit(FMain);
}

TEST_F(DialogStateTest, StayOnTopWhileMaximisedKeepsTheNormalRectangle) {
  std::ofstream(Path("pelidrom.ini"))
      << "[TfrmMain]\r\nPlaceShowCmd=1\r\nPlaceNormalPos.Left=100\r\nPlaceNormalPos.Top=100\r\n"
         "PlaceNormalPos.Right=900\r\nPlaceNormalPos.Bottom=545\r\n";
  ASSERT_NO_FATAL_FAILURE(LaunchAndFindMain());
  const QRect normal = Rectangle(FMain);
  EXPECT_EQ(Text(normal), Text(QRect(100, 100, 800, 445)));
  // The title bar, double-clicked, maximises the window and gives it back its normal size, as
  // the window manager does.
  const auto toggleMaximised = [&] {
    const QRect frame = FrameRectangle(FMain);
    const QRect client = Rectangle(FMain);
    Tool("xdotool", {"mousemove", QString::number(client.x() + 40),
                     QString::number((frame.y() + client.y()) / 2)});
    Tool("xdotool", {"click", "--repeat", "2", "1"});
  };
  toggleMaximised();
  ASSERT_TRUE(WaitFor([&] { return Rectangle(FMain).width() > normal.width(); }, kShortWaitMs))
      << "not maximised; " << Keep("maximising");
  const QRect maximised = Rectangle(FMain);
  for (const char* state : {"on", "off", "on"}) {
    // View > Stay On Top, by the menu's keys.
    Tool("xdotool", {"windowactivate", "--sync", Id(FMain)});
    Tool("xdotool", {"key", "--clearmodifiers", "alt+v"});
    QThread::msleep(300);
    Tool("xdotool", {"key", "t"});
    QThread::msleep(500);
    EXPECT_EQ(Text(Rectangle(FMain)), Text(maximised))
        << "Stay On Top " << state << "; " << Keep(state);
  }
  EXPECT_NE(Tool("xprop", {"-id", Id(FMain), "_NET_WM_STATE"}).find("ABOVE"), std::string::npos);
  toggleMaximised();
  EXPECT_TRUE(WaitFor([&] { return Rectangle(FMain) == normal; }, kShortWaitMs))
      << Text(Rectangle(FMain)) << " instead of " << Text(normal) << "; " << Keep("unmaximised");
  Exit(FMain);
  const std::string ini = ReadAll(Path("pelidrom.ini"));
  for (const char* line : {"PlaceNormalPos.Left=100", "PlaceNormalPos.Top=100",
                           "PlaceNormalPos.Right=900", "PlaceNormalPos.Bottom=545"})
    EXPECT_NE(ini.find(line), std::string::npos) << line << " not in\n" << ini;
}

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
