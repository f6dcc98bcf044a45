/*
 * Tests the main window's file commands: Open, the recent-file menu, Save, Save As, Export, New,
 * and saving and loading options. Each test triggers the form's actions while scripted modal file
 * dialogs and message boxes answer, then checks the capture store (gVMemory), the line items,
 * gCurrentFileName, the window title, gHistory, the menu entries and the log folder. All files
 * live in the fixture's temporary folder Dir(), where pelidrom.ini carries the history and folders
 * from one window to the next. FileSizeLimit caps file size for a scope, to make a read or a write
 * stop part way.
 */
#include "CaptureFiles.h"
#include "analysis/uRingView.h"
#include "capture/uStrLib.h"
#include "drawing/uDrawParameter.h"
#include "link/uCommParam.h"
#include "platform/files/FileStream.h"
#include "platform/system/Timer.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/PaintBox.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"
#include "ui/uHistory.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using uitest::CancelFileDialog;
using uitest::FileDialogSeen;
using uitest::MainWindowTest;
using uitest::ModalBoxes;
using uitest::ModalDialogs;
using uitest::TypeFileName;

using FileDialogs = ModalDialogs<QFileDialog>;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

using testsupport::FileSizeLimit;

// The main-window fixture, with helpers for opening captures and reading back the title and the
// history.
class FileCommandTest : public MainWindowTest {
 protected:
  TfrmMain& Shown() { return CreateShown(); }

  // Ends the window and forgets its settings, for a fresh start in the other language.
  void Forget() {
    Destroy();
    std::filesystem::remove(Dir() + "pelidrom.ini");
  }

  // gHistory's names, newest first.
  std::vector<std::string> History() const {
    std::vector<std::string> names;
    for (int i = 0; i < gHistory->Count(); ++i)
      names.push_back(gHistory->GetItem(i));
    return names;
  }

  // Opens a capture file of the given words and checks that it opened.
  void Open(TfrmMain& form, const std::string& name, const std::vector<CaptureWord>& words) {
    uitest::WriteCapture(Dir() + name, words);
    form.OpenLogFile(Dir() + name);
    ASSERT_EQ(uitest::StoreWords(), words);
  }

  std::string Title(const TfrmMain& form) const { return form.windowTitle().toStdString(); }
};

TEST_F(FileCommandTest, OpenShowsTheCaptureFilterOnTheLogFolderAndOpensTheChosenFile) {
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    SetJapanese(japanese);
    TfrmMain& form = Shown();
    const std::vector<CaptureWord> words = uitest::SampleWords(1000);
    std::filesystem::create_directory(Dir() + "logs");
    uitest::WriteCapture(Dir() + "logs/run.pbin", words);
    std::vector<FileDialogSeen> seen;
    {
      // The first Open is cancelled; the second types the file's full name.
      FileDialogs dialogs({CancelFileDialog(&seen)});
      form.ActionOpen->trigger();
    }
    // Cancel changes nothing.
    EXPECT_EQ(gVMemory->Count(), 0);
    EXPECT_EQ(gHistory->Count(), 0);
    {
      FileDialogs dialogs({TypeFileName(Q(Dir() + "logs/run.pbin"), &seen)});
      form.ActionOpen->trigger();
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const FileDialogSeen& s : seen) {
      // Both dialogs showed the capture filter in the chosen language and the platform's own Open
      // title.
      EXPECT_EQ(s.Filters, QStringList(QString::fromUtf8(japanese ? "ペリドロムバイナリ(*.pbin)"
                                                                  : "Pelidrom Binary(*.pbin)")));
      // The dialog starts in the log folder, which at first is Dir() itself; the dialog reports it
      // without a trailing slash.
      EXPECT_EQ(s.Folder, QDir::cleanPath(Q(Dir())));
      EXPECT_EQ(s.Title, QCoreApplication::translate("QFileDialog", "Open"));
    }
    EXPECT_EQ(uitest::StoreWords(), words);
    uitest::ExpectLinesInStepWithStore();
    EXPECT_EQ(gCurrentFileName, Dir() + "logs/run.pbin");
    EXPECT_EQ(Title(form), Dir() + "logs/run.pbin - " + (japanese ? "ペリドロム" : "Pelidrom"));
    // The log folder becomes the opened file's folder, this time with a trailing slash.
    EXPECT_EQ(form.PathLog(), Dir() + "logs/");
    EXPECT_EQ(History(), std::vector<std::string>{Dir() + "logs/run.pbin"});
    EXPECT_TRUE(form.mnHistory0->isVisible());
    // Recent-file entries are labelled "&" plus their index plus a space plus the name.
    EXPECT_EQ(form.mnHistory0->text(), Q("&0 " + Dir() + "logs/run.pbin"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The next Open starts in the folder of the last file.
    seen.clear();
    {
      FileDialogs dialogs({CancelFileDialog(&seen)});
      form.ActionOpen->trigger();
    }
    ASSERT_EQ(seen.size(), 1u);
    // This time the log folder is "logs" as the dialog reports it, without the trailing slash.
    EXPECT_EQ(seen[0].Folder, Q(Dir() + "logs"));
    Forget();
  }
}

TEST_F(FileCommandTest, AShorterCaptureOpenedAtTheEndOfALongerOneIsShownAtOnce) {
  enum class Way { OpenCommand, RecentFile };
  // The shorter file is opened once through the Open dialog and once through its recent-file
  // entry; both ways must jump to its last page.
  for (Way way : {Way::OpenCommand, Way::RecentFile}) {
    SCOPED_TRACE(way == Way::OpenCommand ? "Open" : "recent file");
    TfrmMain& form = Shown();
    form.resize(800, 600);
    QApplication::processEvents();
    Open(form, "short.pbin", uitest::FullLines(100));
    // Opened second, the long file becomes history entry 0 and the short one entry 1.
    Open(form, "long.pbin", uitest::FullLines(2000));
    // The last-page command ends auto-scroll, which would otherwise follow the end of any
    // capture.
    form.ActionPageLast->trigger();
    const int lpp = gDrawingManager->GetScreen().GetLinesPerPage();
    // With fewer than 100 lines per page, the short capture also needs scrolling, so its top line
    // is not 0.
    ASSERT_LT(lpp, 100);
    ASSERT_EQ(gDrawingManager->GetScreen().GetTopLine(), 2001 - lpp);
    if (way == Way::OpenCommand) {
      FileDialogs dialogs({TypeFileName(Q(Dir() + "short.pbin"))});
      form.ActionOpen->trigger();
    } else {
      ASSERT_EQ(form.mnHistory1->text(), Q("&1 " + Dir() + "short.pbin"));
      form.mnHistory1->trigger();
    }
    ASSERT_EQ(gCurrentFileName, Dir() + "short.pbin");
    // 100 full lines and the one being filled: their last page, drawn at the next tick.
    EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), 101 - lpp);
    form.Timer1Timer();
    // After the tick every row of the page shows a line, so nothing stale past the short capture's
    // end is left drawn.
    EXPECT_EQ(uitest::RowsWithALine(*form.PaintBox1, gDrawParameter->LineHeight), lpp);
    Forget();
  }
}

TEST_F(FileCommandTest, OpeningAMissingFileSaysSoAndChangesNothing) {
  TfrmMain& form = Shown();
  const std::vector<CaptureWord> words = uitest::SampleWords(300);
  Open(form, "first.pbin", words);
  const std::string title = Title(form);
  std::filesystem::create_directory(Dir() + "folder.pbin");
  // A missing file, a folder named like a capture, and an empty name all give the same message.
  for (const std::string& name : {Dir() + "missing.pbin", Dir() + "folder.pbin", std::string()}) {
    SCOPED_TRACE(name);
    ModalBoxes boxes;
    form.OpenLogFile(name);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("file not found"));
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
    // The box offers OK only.
    EXPECT_EQ(boxes.Boxes[0].Buttons, QMessageBox::Ok);
    EXPECT_EQ(uitest::StoreWords(), words);
    EXPECT_EQ(Title(form), title);
    EXPECT_EQ(gCurrentFileName, Dir() + "first.pbin");
    EXPECT_EQ(History(), std::vector<std::string>{Dir() + "first.pbin"});
    EXPECT_EQ(form.PathLog(), Dir());
  }
  // A recent file that has gone gives the same message and stays in the list.
  std::filesystem::remove(Dir() + "first.pbin");
  ModalBoxes boxes;
  // Entry 0 holds first.pbin, the only name in the history.
  form.mnHistory0->trigger();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("file not found"));
  EXPECT_EQ(History(), std::vector<std::string>{Dir() + "first.pbin"});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FileCommandTest, AFileThatCannotBeReadLeavesAnEmptyUntitledCapture) {
  TfrmMain& form = Shown();
  Open(form, "first.pbin", uitest::SampleWords(300));
  uitest::WriteCapture(Dir() + "busy.pbin", uitest::SampleWords(10));
  // Being written by another of the program's writers, so it cannot be opened for reading.
  platform::FileStream writer = platform::FileStream::Create(Dir() + "busy.pbin");
  ModalBoxes boxes;
  // Puts the busy file at the top of the menu, so triggering entry 0 opens it.
  gHistory->Add(Dir() + "busy.pbin");
  gHistory->UpdateMenu();
  form.mnHistory0->trigger();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_NE(boxes.Boxes[0].Text.indexOf(Q(Dir() + "busy.pbin")), -1)
      << boxes.Boxes[0].Text.toStdString();
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(gVMemory->Count(), 0);
  // One line item, the empty line being filled, matching an empty store.
  EXPECT_EQ(gLineItemAnaHolder->GetCount(), 1);
  uitest::ExpectLinesInStepWithStore();
  // The capture is no longer the old file's, so Save must ask for a name.
  EXPECT_TRUE(gCurrentFileName.empty());
  EXPECT_EQ(Title(form), "(no title) - Pelidrom");
  // The file that could not be read still goes to the top of the history, above first.pbin.
  EXPECT_EQ(History(), (std::vector<std::string>{Dir() + "busy.pbin", Dir() + "first.pbin"}));
  EXPECT_EQ(form.PathLog(), Dir());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FileCommandTest, AFileReadOnlyInPartGivesAnErrorAndThePartialCapture) {
  TfrmMain& form = Shown();
  Open(form, "first.pbin", uitest::SampleWords(300));
  // Five full pages of 32768 words plus 10 more words, more than the two pages the limit allows.
  const std::vector<CaptureWord> words = uitest::SampleWords(5 * 32768 + 10);
  uitest::WriteCapture(Dir() + "long.pbin", words);
  ModalBoxes boxes;
  {
    // The page file takes two pages, so the load stops at the third.
    FileSizeLimit limit(2 * 131072);
    platform::RunGuarded([&] { form.OpenLogFile(Dir() + "long.pbin"); }, &form);
  }
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, Q("Only part of \"" + Dir() +
                                   "long.pbin\" could be read: the capture holds its first 65536 "
                                   "words."));
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(uitest::StoreWords(),
            std::vector<CaptureWord>(words.begin(), words.begin() + 2 * 32768));
  uitest::ExpectLinesInStepWithStore();
  // A partial capture is left untitled, and the history does not take the file.
  EXPECT_TRUE(gCurrentFileName.empty());
  EXPECT_EQ(History(), std::vector<std::string>{Dir() + "first.pbin"});
}

TEST_F(FileCommandTest, SaveAsForcesTheCaptureExtensionAndAsksOnlyAboutThatName) {
  TfrmMain& form = Shown();
  const std::vector<CaptureWord> words = uitest::SampleWords(700);
  Open(form, "source.pbin", words);
  std::filesystem::create_directory(Dir() + "a.b");
  // trace.txt is neither asked about nor touched by the Save As that types its name; checked after
  // the loop.
  WriteFile("trace.txt", "not a capture");
  // Typed names and the files they end up as: any extension is replaced by ".pbin" ("trace.txt"
  // becomes "trace.pbin"), the dot in the folder name "a.b" is not taken as an extension, and ".",
  // ".." and a doubled slash are folded away.
  struct Case {
    const char* Typed;
    const char* Saved;
  } cases[] = {{"trace", "trace.pbin"},         {"trace.txt", "trace.pbin"},
               {"a.b/trace", "a.b/trace.pbin"}, {"./dot", "dot.pbin"},
               {"a.b/../up", "up.pbin"},        {"a.b//twice", "a.b/twice.pbin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Removing the target first keeps an overwrite question from appearing.
    std::filesystem::remove(Dir() + c.Saved);
    std::vector<FileDialogSeen> seen;
    ModalBoxes boxes;
    {
      FileDialogs dialogs({TypeFileName(QString::fromUtf8(c.Typed), &seen)});
      form.ActionSaveAs->trigger();
    }
    // The typed name's own file is never asked about.
    EXPECT_TRUE(boxes.Boxes.empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Title, QCoreApplication::translate("QFileDialog", "Save As"));
    EXPECT_EQ(seen[0].Filters, QStringList("Pelidrom Binary(*.pbin)"));
    EXPECT_EQ(uitest::ReadCapture(Dir() + c.Saved), words);
    EXPECT_EQ(gCurrentFileName, Dir() + c.Saved);
    EXPECT_EQ(Title(form), Dir() + c.Saved + " - Pelidrom");
    EXPECT_EQ(gHistory->GetItem(0), Dir() + c.Saved);
    EXPECT_EQ(form.mnHistory0->text(), Q("&0 " + Dir() + c.Saved));
    // The log folder follows the folder that the file was saved to.
    EXPECT_EQ(form.PathLog(), uStrLib::ExtractFilePath(Dir() + c.Saved));
    // Each Save As starts where the last one saved; go back to the top folder.
    form.OpenLogFile(Dir() + "source.pbin");
  }
  EXPECT_EQ(ReadFile("trace.txt"), "not a capture");
}

TEST_F(FileCommandTest, SaveAsOfAnExistingFileAsksFirst) {
  TfrmMain& form = Shown();
  const std::vector<CaptureWord> words = uitest::SampleWords(50);
  Open(form, "source.pbin", words);
  WriteFile("old.pbin", "old!");
  {
    // This box answers the overwrite question with Cancel.
    ModalBoxes boxes(QMessageBox::Cancel);
    FileDialogs dialogs({TypeFileName("old.pbin")});
    form.ActionSaveAs->trigger();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // The full name with ".pbin" is quoted and followed directly by the question, with no space
    // between them.
    EXPECT_EQ(boxes.Boxes[0].Text, Q("\"" + Dir() + "old.pbin\"Over Write?"));
    EXPECT_EQ(boxes.Boxes[0].Title, QStringLiteral("Pelidrom"));
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Question);
    EXPECT_EQ(boxes.Boxes[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  }
  // Cancel leaves the old file's bytes and the current name as they were.
  EXPECT_EQ(ReadFile("old.pbin"), "old!");
  EXPECT_EQ(gCurrentFileName, Dir() + "source.pbin");
  {
    ModalBoxes boxes(QMessageBox::Ok);
    FileDialogs dialogs({TypeFileName("old.pbin")});
    form.ActionSaveAs->trigger();
    EXPECT_EQ(boxes.Boxes.size(), 1u);
  }
  // With OK the old file holds the capture and becomes the current file.
  EXPECT_EQ(uitest::ReadCapture(Dir() + "old.pbin"), words);
  EXPECT_EQ(gCurrentFileName, Dir() + "old.pbin");
}

TEST_F(FileCommandTest, SaveOfAnUntitledCaptureIsSaveAsAndThenWritesWithoutAQuestion) {
  TfrmMain& form = Shown();
  std::vector<CaptureWord> words = uitest::SampleWords(40);
  Open(form, "source.pbin", words);
  form.ActionNew->trigger();
  EXPECT_EQ(Title(form), "(no title) - Pelidrom");
  Open(form, "source.pbin", words);
  // Clearing the title leaves the words loaded but the capture untitled.
  form.SetFileTitle("");
  {
    FileDialogs dialogs({TypeFileName("named")});
    form.ActionSave->trigger();
    // Save on an untitled capture shows the Save As dialog once; "named" becomes "named.pbin".
    EXPECT_EQ(dialogs.Shown, 1);
  }
  EXPECT_EQ(gCurrentFileName, Dir() + "named.pbin");
  EXPECT_EQ(uitest::ReadCapture(Dir() + "named.pbin"), words);

  // Changed on disk meanwhile: Save writes all the same, and asks nothing.
  WriteFile("named.pbin", "changed");
  Open(form, "other.pbin", uitest::SampleWords(90, 7));
  // The store now holds other.pbin's words, while the title names named.pbin.
  form.SetFileTitle(Dir() + "named.pbin");
  const std::vector<std::string> history = History();
  ModalBoxes boxes;
  {
    // No dialog is expected; any that appeared would be counted in Shown.
    FileDialogs dialogs(std::vector<FileDialogs::Answer>{});
    form.ActionSave->trigger();
    EXPECT_EQ(dialogs.Shown, 0);
  }
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(uitest::ReadCapture(Dir() + "named.pbin"), uitest::SampleWords(90, 7));
  // A plain Save leaves the history unchanged.
  EXPECT_EQ(History(), history);
  EXPECT_EQ(Title(form), Dir() + "named.pbin - Pelidrom");
}

TEST_F(FileCommandTest, AFailedSaveChangesNeitherTitleNorListNorFolder) {
  TfrmMain& form = Shown();
  Open(form, "source.pbin", uitest::SampleWords(20));
  {
    // The folder does not exist.
    ModalBoxes boxes;
    // The folder "none" does not exist, so the write fails.
    FileDialogs dialogs({TypeFileName(Q(Dir() + "none/x"))});
    form.ActionSaveAs->trigger();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // The message names the file with its forced extension.
    EXPECT_NE(boxes.Boxes[0].Text.indexOf(Q(Dir() + "none/x.pbin")), -1);
  }
  EXPECT_EQ(gCurrentFileName, Dir() + "source.pbin");
  EXPECT_EQ(History(), std::vector<std::string>{Dir() + "source.pbin"});
  EXPECT_EQ(form.PathLog(), Dir());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // A disk that fills up part way: the file holds what fitted, and the user is told.
  const std::vector<CaptureWord> words = uitest::SampleWords(3 * 32768);
  Open(form, "big.pbin", words);
  ModalBoxes boxes;
  {
    FileSizeLimit limit(131072);
    form.ActionSave->trigger();
  }
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, Q("\"" + Dir() +
                                   "big.pbin\" could not be written whole: it holds only the first "
                                   "part of the capture."));
  // The store keeps every word, even though the file holds only part of them.
  EXPECT_EQ(uitest::StoreWords(), words);
}

TEST_F(FileCommandTest, ExportWritesTheTextFileAndLeavesTheTitleAlone) {
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    SetJapanese(japanese);
    TfrmMain& form = Shown();
    form.ActionNew->trigger();
    std::vector<FileDialogSeen> seen;
    {
      // The typed ".pbin" is replaced with ".txt", so empty.txt is written and empty.pbin is not.
      FileDialogs dialogs({TypeFileName("empty.pbin", &seen)});
      form.ActionExport->trigger();
    }
    // Even an empty capture gives a file.
    EXPECT_TRUE(Exists("empty.txt"));
    EXPECT_FALSE(Exists("empty.pbin"));
    ASSERT_EQ(seen.size(), 1u);
    // Export sets a title of its own on the save dialog, in the chosen language.
    EXPECT_EQ(seen[0].Title, QString::fromUtf8(japanese ? "形式を変えて保存" : "Export"));
    EXPECT_EQ(seen[0].Filters,
              QStringList(QString::fromUtf8(japanese ? "テキスト(*.txt)" : "Text(*.txt)")));

    std::filesystem::remove_all(Dir() + "text");
    std::filesystem::create_directory(Dir() + "text");
    Open(form, "words.pbin", {0x00000041, 0x00800042});
    const std::string title = Title(form);
    {
      FileDialogs dialogs({TypeFileName(Q(Dir() + "text/out"))});
      form.ActionExport->trigger();
    }
    const std::string text = ReadFile("text/out.txt");
    // The export begins with a padded index and "SD:", and an "RD:" line follows after a CR LF.
    EXPECT_EQ(text.substr(0, 14), "         0 SD:");
    EXPECT_NE(text.find("\r\n         0 RD:"), std::string::npos);
    EXPECT_EQ(Title(form), title);
    EXPECT_EQ(gCurrentFileName, Dir() + "words.pbin");
    EXPECT_EQ(History().front(), Dir() + "words.pbin");
    // Only the log folder moves, to the export's folder.
    EXPECT_EQ(form.PathLog(), Dir() + "text/");

    // An existing export file is asked about; Cancel keeps it.
    {
      ModalBoxes boxes(QMessageBox::Cancel);
      // A bare name is taken in the log folder, which is now "text/", so this asks about
      // text/out.txt.
      FileDialogs dialogs({TypeFileName("out.txt")});
      WriteFile("text/out.txt", "keep");
      form.ActionExport->trigger();
      EXPECT_EQ(boxes.Boxes.size(), 1u);
    }
    EXPECT_EQ(ReadFile("text/out.txt"), "keep");

    // The save dialog's title goes back to the platform's for the next command.
    seen.clear();
    {
      FileDialogs dialogs({CancelFileDialog(&seen)});
      // The next save dialog, for Save Options, has the platform's "Save As" title again, not
      // Export's.
      form.ActionSaveOptions->trigger();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Title, QCoreApplication::translate("QFileDialog", "Save As"));
    Forget();
    // Removed so that the second language's pass writes empty.txt afresh.
    std::filesystem::remove(Dir() + "empty.txt");
  }
}

TEST_F(FileCommandTest, NewEmptiesTheCaptureAndKeepsTheListAndTheFolder) {
  TfrmMain& form = Shown();
  std::filesystem::create_directory(Dir() + "logs");
  uitest::WriteCapture(Dir() + "logs/a.pbin", uitest::SampleWords(500));
  form.OpenLogFile(Dir() + "logs/a.pbin");
  ModalBoxes boxes;
  form.ActionNew->trigger();
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(gVMemory->Count(), 0);
  // One line item, the empty line being filled.
  EXPECT_EQ(gLineItemAnaHolder->GetCount(), 1);
  uitest::ExpectLinesInStepWithStore();
  EXPECT_TRUE(gCurrentFileName.empty());
  EXPECT_EQ(Title(form), "(no title) - Pelidrom");
  EXPECT_EQ(History(), std::vector<std::string>{Dir() + "logs/a.pbin"});
  // The log folder stays where the last Open left it.
  EXPECT_EQ(form.PathLog(), Dir() + "logs/");
}

TEST_F(FileCommandTest, NewAlsoEmptiesTheRowsOfTheRingViewWhileItExists) {
  Shown();
  // The global is pointed at a local view and cleared again before the view goes out of scope.
  CRingView view(nullptr);
  gRingView = &view;
  for (CaptureWord c = 0x41; c < 0x41 + 40; ++c)
    view.AddWord(c);
  ASSERT_GT(view.GetLine(0).FCount, 0);
  frmMain->ActionNew->trigger();
  gRingView = nullptr;
  // New clears the ring view's current position and the rows that held the words.
  EXPECT_EQ(view.GetCurRow(), 0);
  EXPECT_EQ(view.GetCurCol(), 0);
  EXPECT_EQ(view.GetLine(0).FCount, 0);
  EXPECT_EQ(view.GetLine(1).FCount, 0);
}

TEST_F(FileCommandTest, TheRecentFileMenuShowsTheFiveNewestFirst) {
  TfrmMain& form = Shown();
  const std::vector<QAction*> entries = {form.mnHistory0, form.mnHistory1, form.mnHistory2,
                                         form.mnHistory3, form.mnHistory4};
  // With no recent files the File menu ends with the exit command.
  const QList<QAction*> items = form.MenuFile->actions();
  // Every action after the exit command is hidden.
  const qsizetype exit = items.indexOf(form.ActionExit);
  for (qsizetype i = exit + 1; i < items.size(); ++i)
    EXPECT_FALSE(items[i]->isVisible());

  // Six files f1 to f6, each with different words, opened in order; f1 is pushed out of the five
  // entries.
  for (int i = 1; i <= 6; ++i)
    Open(form, "f" + std::to_string(i) + ".pbin",
         uitest::SampleWords(10, static_cast<CaptureWord>(i)));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(entries[static_cast<std::size_t>(i)]->isVisible());
    // Entry i names f(6−i): entry 0 is f6 and entry 4 is f2.
    EXPECT_EQ(entries[static_cast<std::size_t>(i)]->text(),
              Q("&" + std::to_string(i) + " " + Dir() + "f" + std::to_string(6 - i) + ".pbin"));
  }
  // The separator before them stays hidden, so they follow the exit command directly.
  EXPECT_FALSE(form.mnHistorySeparator->isVisible());

  // Opening an entry moves it to the top.
  form.mnHistory3->trigger();
  EXPECT_EQ(uitest::StoreWords(), uitest::SampleWords(10, 3));
  EXPECT_EQ(History(),
            (std::vector<std::string>{Dir() + "f3.pbin", Dir() + "f6.pbin", Dir() + "f5.pbin",
                                      Dir() + "f4.pbin", Dir() + "f2.pbin"}));
  EXPECT_EQ(form.mnHistory0->text(), Q("&0 " + Dir() + "f3.pbin"));
  // f3 left its place, so f4 moved up into entry 3.
  EXPECT_EQ(form.mnHistory3->text(), Q("&3 " + Dir() + "f4.pbin"));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Ending the window writes the history to pelidrom.ini, all five keys in order.
  Destroy();
  const std::string ini = ReadFile("pelidrom.ini");
  EXPECT_NE(ini.find("[FileHistory]\n0=" + Dir() + "f3.pbin\n1=" + Dir() + "f6.pbin\n2=" + Dir() +
                     "f5.pbin\n3=" + Dir() + "f4.pbin\n4=" + Dir() + "f2.pbin\n"),
            std::string::npos)
      << ini;
}

TEST_F(FileCommandTest, TheListComesFromTheSettingsFileAndGoesBackWithAllFiveKeys) {
  // Only keys 1 and 3 are set; they load as entries 0 and 1.
  WriteFile("pelidrom.ini", "[FileHistory]\n1=/logs/b.pbin\n3=/logs/d.pbin\n");
  TfrmMain& form = Shown();
  EXPECT_TRUE(form.mnHistory0->isVisible());
  EXPECT_EQ(form.mnHistory0->text(), QStringLiteral("&0 /logs/b.pbin"));
  EXPECT_TRUE(form.mnHistory1->isVisible());
  EXPECT_EQ(form.mnHistory1->text(), QStringLiteral("&1 /logs/d.pbin"));
  EXPECT_FALSE(form.mnHistory2->isVisible());
  Destroy();
  // As in CHistory's own test, keys 1 and 3 are rewritten in place and keys 0, 2 and 4 are
  // appended.
  EXPECT_NE(
      ReadFile("pelidrom.ini").find("[FileHistory]\n1=/logs/d.pbin\n3=\n0=/logs/b.pbin\n2=\n4=\n"),
      std::string::npos)
      << ReadFile("pelidrom.ini");
}

TEST_F(FileCommandTest, SaveOptionsWritesTheThreeSectionsAndLoadOptionsReadsThem) {
  std::filesystem::create_directory(Dir() + "before");
  // The options dialog must start in this folder, and its path must be what gets saved.
  WriteFile("pelidrom.ini", "[Main]\nPathIni=" + Dir() + "before/\nRefreshRate=250\n");
  TfrmMain& form = Shown();
  std::filesystem::create_directory(Dir() + "opt");
  // Written out as "ViewMode=2", checked below.
  gGlobalVars->ViewMode = TViewMode::Cr;
  form.CommParam().SetBaudrate(115200);
  form.CommParam().SetParity(1);
  WriteFile("opt/settings", "[Other]\nkeep=1\n");
  std::vector<FileDialogSeen> seen;
  {
    FileDialogs dialogs({TypeFileName(Q(Dir() + "opt/settings"), &seen)});
    form.ActionSaveOptions->trigger();
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Filters, QStringList("Ini File(*.ini)"));
  // The dialog starts in the old PathIni, without its trailing slash.
  EXPECT_EQ(seen[0].Folder, Q(Dir() + "before"));
  // After saving, PathIni is the chosen file's folder.
  EXPECT_EQ(form.PathIni(), Dir() + "opt/");
  // No extension is forced; other sections stay; "PathIni" is the one before the command.
  const std::string saved = ReadFile("opt/settings");
  // The existing "[Other]" section is still at the very start of the file.
  EXPECT_EQ(saved.rfind("[Other]\nkeep=1\n", 0), 0u) << saved;
  const std::size_t main =
      saved.find("[Main]\nPathLog=" + Dir() + "\nPathLong=" + Dir() + "\nPathIni=" + Dir() +
                 "before/\nStayOnTop=0\nRefreshRate=250\n");
  const std::size_t vars = saved.find("[Vars]\n");
  const std::size_t comm = saved.find(
      "[Comm]\nBaudrate=115200\nByteSIze=8\nParity=1\nStopBits=0\nCustom=0\n"
      "TimeStamp=0\n");
  ASSERT_NE(main, std::string::npos) << saved;
  ASSERT_NE(vars, std::string::npos) << saved;
  ASSERT_NE(comm, std::string::npos) << saved;
  // The three sections follow in the order Main, Vars, Comm.
  EXPECT_LT(main, vars);
  EXPECT_LT(vars, comm);
  EXPECT_NE(saved.find("ViewMode=2"), std::string::npos);

  // Loading: a file without the section "Main" gives its defaults, then the chosen folder.
  WriteFile("opt/load.ini",
            "[Vars]\nViewMode=3\n[Comm]\nBaudrate=300\nByteSIze=7\nParity=2\nStopBits=2\n");
  // The view mode and the stay-on-top check are set to values the load must overwrite.
  gGlobalVars->ViewMode = TViewMode::Heap;
  form.UpdateViewActions();
  form.ActionViewStayOnTop->setChecked(true);
  seen.clear();
  {
    FileDialogs dialogs({TypeFileName(Q(Dir() + "opt/load.ini"), &seen)});
    form.ActionLoadOptions->trigger();
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Filters, QStringList("Ini File(*.ini)"));
  EXPECT_EQ(seen[0].Folder, Q(Dir() + "opt"));
  // With no "Main" section, PathLog and PathLong fall back to Dir(), stay-on-top goes off and the
  // timer interval becomes 1000.
  EXPECT_EQ(form.PathLog(), Dir());
  EXPECT_EQ(form.PathLong(), Dir());
  // PathIni comes from the folder chosen in the dialog, not from the file.
  EXPECT_EQ(form.PathIni(), Dir() + "opt/");
  EXPECT_FALSE(form.ActionViewStayOnTop->isChecked());
  EXPECT_EQ(form.Timer1->Interval(), 1000u);
  // "ViewMode=3" in the file is read as Lf.
  EXPECT_EQ(gGlobalVars->ViewMode.load(), TViewMode::Lf);
  // From the file's values: Baudrate 300, ByteSIze 7, Parity 2 and StopBits 2 make "300-7-E-2".
  EXPECT_EQ(form.CommParam().ToText(), "300-7-E-2");
  // Nothing else is refreshed: the check marks still show what they showed.
  EXPECT_TRUE(form.ActionViewModeHeap->isChecked());
  EXPECT_FALSE(form.ActionViewModeLf->isChecked());

  // Cancel in either dialog changes nothing.
  {
    // The two cancel answers are used in order, one for each command.
    FileDialogs dialogs({CancelFileDialog(), CancelFileDialog()});
    form.ActionLoadOptions->trigger();
    form.ActionSaveOptions->trigger();
    EXPECT_EQ(dialogs.Shown, 2);
  }
  // PathIni is still the folder of the last load.
  EXPECT_EQ(form.PathIni(), Dir() + "opt/");
}

}  // namespace
