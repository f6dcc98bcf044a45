// The file dialogs of the built program as a user types into them, on an X server of its own
// (xvfb-run) with a window manager, which moves the focus between windows as a desktop does: a
// path typed into the name field, at any speed, and Return close the dialog with every window
// of it, its completion list too, and the next key reaches the main window. Each dialog shows
// twice, as the program keeps it for the next command, and completes names both times.
// Argument 1 is the built program, argument 2 the folder for the screenshots.
#include "EndToEnd.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;

// What a wait for a dialog, a list or a key may take: they come in well under a second, but a
// sanitizer build on a busy machine may need seconds for the first dialog.
constexpr int kShortWaitMs = 20000;

// A command that shows a file dialog, and what each of its two showings types and chooses.
// The typed names are prefixes of files in the folder, so the completion list has something
// to show when Return comes.
struct DialogCommand {
  const char* Key;
  const char* Typed[2];
  const char* Chosen[2];
};

// Opens an existing capture.
const DialogCommand kOpen{"F2", {"small.pbin", "smaller.pbin"}, {"small.pbin", "smaller.pbin"}};
// Saves under new names, which the command gives the capture extension; no overwrite question.
const DialogCommand kSaveAs{"F3", {"sma", "smal"}, {"sma.pbin", "smal.pbin"}};

struct TypingCase {
  const char* Name;
  const DialogCommand* Command;
  // Between typed keys; 0 comes as fast as a paste.
  int DelayMs;
  // Return right after the last key, or once the completion list shows, which it must.
  bool ReturnAtOnce;
};

const TypingCase kCases[] = {
    {"OpenAsFastAsAPaste", &kOpen, 0, true},
    {"OpenQuickly", &kOpen, 15, true},
    {"OpenSlowly", &kOpen, 80, true},
    {"OpenWithTheListShowing", &kOpen, 0, false},
    {"SaveAsAsFastAsAPaste", &kSaveAs, 0, true},
    {"SaveAsSlowly", &kSaveAs, 80, true},
    {"SaveAsWithTheListShowing", &kSaveAs, 0, false},
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const TypingCase& c, std::ostream* out) {
  *out << c.Name;
}

class FileDialogTest : public endtoend::DesktopTest,
                       public ::testing::WithParamInterface<TypingCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    std::ofstream(Path("key.ini"))
        << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nNew=F4\r\nOpen=F2\r\nSaveAs=F3\r\n";
    // Names that share their first letters, as a user's captures do.
    for (const char* name : {"small.pbin", "small2.pbin", "smaller.pbin"})
      WriteWords(Path(name), {0x41, 0x00800061});
  }

  [[nodiscard]] std::string Title() const {
    return Tool("xdotool", {"getwindowname", QString::fromStdString(FMain)});
  }

  [[nodiscard]] static std::string Keep(const std::string& name) {
    return endtoend::KeepScreen("dialog-" + name);
  }

  // One showing of the dialog: its key, the typed path, Return; then the main window's key.
  void ChooseOnce(int showing) {
    const TypingCase& c = GetParam();
    const std::string shot = std::string(c.Name) + "-" + std::to_string(showing);
    Tool("xdotool", {"windowactivate", "--sync", QString::fromStdString(FMain)});
    Tool("xdotool", {"key", "--clearmodifiers", c.Command->Key});
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 2; }, kShortWaitMs))
        << "showing " << showing << ": no dialog; " << Keep(shot);
    // The field may still hold the name of the last showing; a user replaces it.
    Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
    const std::string typed = FExeDir.filePath(c.Command->Typed[showing]).toStdString();
    Tool("xdotool", {"type", "--delay", QString::number(c.DelayMs), QString::fromStdString(typed)});
    if (!c.ReturnAtOnce) {
      ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 3; }, kShortWaitMs))
          << "showing " << showing << ": the name field shows no completion list; " << Keep(shot);
    }
    Tool("xdotool", {"key", "Return"});

    const std::string chosen = Path(c.Command->Chosen[showing]);
    const std::string title = chosen + " - Pelidrom";
    EXPECT_TRUE(WaitFor([&] { return Title() == title; })) << "title: " << Title();
    std::vector<std::string> windows;
    const bool alone = WaitFor(
        [&] {
          windows = VisibleWindows();
          return windows == std::vector<std::string>{FMain};
        },
        kShortWaitMs);
    EXPECT_TRUE(alone) << "showing " << showing
                       << ": left on screen besides the main window: " << Describe(windows) << "; "
                       << Keep(shot);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(chosen))) << chosen;

    // A window left over would take this key; the main window shows it took it.
    Tool("xdotool", {"key", "--clearmodifiers", "F4"});
    EXPECT_TRUE(WaitFor([&] { return Title() != title; }, kShortWaitMs))
        << "showing " << showing << ": the main window did not take the next key; "
        << Keep(shot + "-next");
    EXPECT_EQ(VisibleWindows(), std::vector<std::string>{FMain}) << Describe(VisibleWindows());
  }

  std::string FMain;
};

TEST_P(FileDialogTest, ReturnInTheNameFieldLeavesOnlyTheMainWindowOnScreen) {
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  FMain = FindWindow("Version");
  ASSERT_FALSE(FMain.empty()) << "no main window";
  for (int showing = 0; showing < 2; ++showing) {
    ASSERT_NO_FATAL_FAILURE(ChooseOnce(showing));
    // A window left over holds the keyboard; the next showing would only add to the failure.
    if (HasFailure())
      return;
  }
  Exit(FMain);
}

INSTANTIATE_TEST_SUITE_P(Typing, FileDialogTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
