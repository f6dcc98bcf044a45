/*
 * Exercises the main form's life cycle through the fixture. Creation reads the [Main] section of
 * pelidrom.ini, or takes defaults, and sets up the globals and this instance's page file. The
 * first showing starts the timer and opens a file named on the command line. Destruction writes
 * the settings back, clears the globals and deletes the page file and the preview bitmap. Further
 * tests cover option files, values that fail to parse, a creation that fails, and the exit
 * question.
 */
#include "capture/uFileNames.h"
#include "capture/uVMemory.h"
#include "platform/system/Timer.h"
#include "settings/uGlobalVars.h"
#include "ui/CaptureFiles.h"
#include "ui/MainWindowFixture.h"
#include "ui/uHistory.h"

#include <QAction>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using uitest::MainWindowTest;

TEST_F(MainWindowTest, AFirstStartWithoutSettingsTakesTheDefaultsAndWritesThemAtExit) {
  TfrmMain& form = Create();
  EXPECT_EQ(form.PathLog(), Dir());
  EXPECT_EQ(form.PathLong(), Dir());
  EXPECT_EQ(form.PathIni(), Dir());
  EXPECT_FALSE(form.ActionViewStayOnTop->isChecked());
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.Timer1->Interval(), 1000u);
  // The timer is off until the first showing.
  EXPECT_FALSE(form.Timer1->Ticking());
  // The message texts are assigned only by the first showing.
  EXPECT_EQ(form.windowTitle(), QStringLiteral(" - "));
  EXPECT_TRUE(gCurrentFileName.empty());
  ASSERT_NE(gGlobalVars, nullptr);
  ASSERT_NE(gVMemory, nullptr);
  // The page file is named from device index 0 and exists from creation on. pelidrom.ini, by
  // contrast, is first written at exit.
  EXPECT_TRUE(Exists("0tmp.vm"));
  EXPECT_FALSE(Exists("pelidrom.ini"));

  form.show();
  EXPECT_TRUE(form.Timer1->Ticking());
  Destroy();

  EXPECT_EQ(gGlobalVars, nullptr);
  EXPECT_EQ(gVMemory, nullptr);
  EXPECT_FALSE(Exists("0tmp.vm"));
  const std::string ini = ReadFile("pelidrom.ini");
  // The defaults for all three paths are the test folder. Only this prefix is compared, because
  // [Vars] entries follow it.
  const std::string main = "[Main]\nPathLog=" + Dir() + "\nPathLong=" + Dir() +
                           "\nPathIni=" + Dir() + "\nStayOnTop=0\nRefreshRate=1000\n\n[Vars]\n";
  EXPECT_EQ(ini.substr(0, main.size()), main);
}

TEST_F(MainWindowTest, TheSectionMainIsReadAtCreationAndWrittenBackAsRead) {
  const std::string main =
      "[Main]\nPathLog=/data/logs/\nPathLong=/data/long/\nPathIni=/data/options/\n"
      "StayOnTop=1\nRefreshRate=250\n";
  WriteFile("pelidrom.ini", main + "[Vars]\nViewMode=2\nViewStyle=3\nVisibleIdle=1\n");
  TfrmMain& form = Create();
  EXPECT_EQ(form.PathLog(), "/data/logs/");
  EXPECT_EQ(form.PathLong(), "/data/long/");
  EXPECT_EQ(form.PathIni(), "/data/options/");
  // Stay-on-top takes effect at creation.
  EXPECT_TRUE(form.ActionViewStayOnTop->isChecked());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.Timer1->Interval(), 250u);
  // The view settings are loaded before the check marks are set from them.
  EXPECT_TRUE(form.ActionViewModeCr->isChecked());
  EXPECT_FALSE(form.ActionViewModeHeap->isChecked());
  EXPECT_TRUE(form.ActionViewKanji->isChecked());
  EXPECT_TRUE(form.ActionViewIdle->isChecked());
  EXPECT_FALSE(form.ActionViewTime->isChecked());
  Destroy();
  // After exit the file starts with the same [Main] text it was read from, byte for byte.
  EXPECT_EQ(ReadFile("pelidrom.ini").substr(0, main.size()), main);
}

TEST_F(MainWindowTest, ValuesThatDoNotParseGiveTheDefaults) {
  // Lower-case names still match, but "yes" and "fast" do not parse. Stay-on-top therefore falls
  // back to false and the refresh rate to 1000, while the path string is taken as given.
  WriteFile("pelidrom.ini", "[main]\nstayontop=yes\nrefreshrate=fast\npathlog=/x/\n");
  TfrmMain& form = Create();
  EXPECT_FALSE(form.ActionViewStayOnTop->isChecked());
  EXPECT_EQ(form.Timer1->Interval(), 1000u);
  // Section and key names match without regard to case.
  EXPECT_EQ(form.PathLog(), "/x/");
}

TEST_F(MainWindowTest, ARefreshRateOfZeroGivesNoTicks) {
  WriteFile("pelidrom.ini", "[Main]\nRefreshRate=0\n");
  TfrmMain& form = Create();
  form.show();
  // With an interval of 0 the timer counts as enabled yet never ticks.
  EXPECT_TRUE(form.Timer1->Enabled());
  EXPECT_FALSE(form.Timer1->Ticking());
}

TEST_F(MainWindowTest, OptionFilesLoadAndSaveTheSameSection) {
  TfrmMain& form = Create();
  const std::string options = Dir() + "options.ini";
  WriteFile("options.ini", "[Main]\nPathLog=/o/\nStayOnTop=1\nRefreshRate=40\n");
  form.LoadMainSettings(options);
  EXPECT_EQ(form.PathLog(), "/o/");
  // Keys absent from the loaded file keep their current values; PathLong stays at the default
  // Dir().
  EXPECT_EQ(form.PathLong(), Dir());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.Timer1->Interval(), 40u);
  form.SaveMainSettings(Dir() + "saved.ini");
  // The save writes only the [Main] section, with all five keys, including those the loaded file
  // lacked.
  EXPECT_EQ(ReadFile("saved.ini"), "[Main]\nPathLog=/o/\nPathLong=" + Dir() + "\nPathIni=" + Dir() +
                                       "\nStayOnTop=1\nRefreshRate=40\n");
}

TEST_F(MainWindowTest, TheSecondInstanceHasAPageFileOfItsOwn) {
  WriteFile("0tmp.vm", "first instance's pages");
  gDeviceIndex = 1;
  // The name is built as folder + device index + "tmp.vm", so index 1 gives "1tmp.vm".
  EXPECT_EQ(uMain::GetTempVMemoryFileName(), Dir() + "1tmp.vm");
  Create();
  EXPECT_TRUE(Exists("1tmp.vm"));
  Destroy();
  EXPECT_FALSE(Exists("1tmp.vm"));
  // The first instance's page file is neither reused nor deleted.
  EXPECT_EQ(ReadFile("0tmp.vm"), "first instance's pages");
}

TEST_F(MainWindowTest, ThePreviewBitmapIsDeletedAtExitWhenThereIsOne) {
  Create();
  WriteFile("tmp.bmp", "BM");
  Destroy();
  EXPECT_FALSE(Exists("tmp.bmp"));
  // Without one, the exit goes the same way.
  Create();
  Destroy();
  EXPECT_FALSE(Exists("tmp.bmp"));
  EXPECT_TRUE(Exists("pelidrom.ini"));
}

TEST_F(MainWindowTest, APageFileThatCannotBeCreatedFailsTheCreationAndLeavesNothingBehind) {
  // A folder in the page file's place.
  ASSERT_TRUE(QDir(FDir.path()).mkdir("0tmp.vm"));
  EXPECT_ANY_THROW(Create());
  EXPECT_EQ(gGlobalVars, nullptr);
  EXPECT_EQ(gVMemory, nullptr);
}

TEST_F(MainWindowTest, AMissingCommandLineFileIsNamedInTheTitle) {
  const std::string missing = Dir() + "missing.pbin";
  const std::string other = Dir() + "other.pbin";
  // Only the first argument is used; a missing file is named in the title as "<path>:file not
  // found".
  const char* argv[] = {"pelidrom", missing.c_str(), other.c_str()};
  platform::SetCommandLine(3, argv);
  TfrmMain& form = CreateShown();
  EXPECT_EQ(form.windowTitle().toStdString(), missing + ":file not found");
  EXPECT_EQ(form.CmdLineFile(), missing);
}

TEST_F(MainWindowTest, AnExistingCommandLineFileIsOpenedOnceAtTheFirstShowing) {
  const std::vector<CaptureWord> words = uitest::SampleWords(300);
  const std::string file = Dir() + "capture.pbin";
  uitest::WriteCapture(file, words);
  const char* argv[] = {"pelidrom", file.c_str()};
  platform::SetCommandLine(2, argv);
  TfrmMain& form = Create();
  EXPECT_EQ(form.CmdLineFile(), file);
  // Creation only records the file. The first show reads it into the store and clears CmdLineFile,
  // which is why a later show reloads nothing.
  EXPECT_EQ(gVMemory->Count(), 0);
  form.show();
  EXPECT_TRUE(form.CmdLineFile().empty());
  EXPECT_EQ(uitest::StoreWords(), words);
  uitest::ExpectLinesInStepWithStore();
  EXPECT_EQ(form.windowTitle().toStdString(), file + " - Pelidrom");
  EXPECT_EQ(gCurrentFileName, file);
  ASSERT_EQ(gHistory->Count(), 1);
  EXPECT_EQ(gHistory->GetItem(0), file);
  // The hourglass is gone again.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // A later showing opens nothing again: the store keeps the words it read.
  uitest::WriteCapture(file, uitest::SampleWords(10, 1));
  form.hide();
  form.show();
  EXPECT_EQ(uitest::StoreWords(), words);
  EXPECT_EQ(gHistory->Count(), 1);
}

TEST_F(MainWindowTest, TheExitQuestionKeepsTheWindowOnCancel) {
  TfrmMain& form = CreateShown();
  {
    uitest::ModalBoxes boxes(QMessageBox::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Title, QStringLiteral("Pelidrom"));
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("OK to exit from Pelidrom?"));
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Question);
    EXPECT_EQ(boxes.Boxes[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  }
  // Answering Ok lets close() succeed with a single box, after which the window is hidden.
  uitest::ModalBoxes boxes(QMessageBox::Ok);
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(boxes.Boxes.size(), 1u);
}

}  // namespace
