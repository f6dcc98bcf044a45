// Files dropped on the main window through the window's drag and drop, as a file manager drops
// them.
#include "CaptureFiles.h"
#include "DropEvents.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/window/DropDst.h"
#include "ui/MainWindowFixture.h"
#include "ui/uHistory.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using uitest::DragAndDrop;
using uitest::FileUrls;
using uitest::ModalBoxes;

// The main window shown, with every drop its target reports recorded before the window's own
// handler runs.
class DropTest : public uitest::MainWindowTest {
 protected:
  // One drop as the window's drop target reported it: the sender, the file names in order and the
  // point.
  struct Drop {
    QObject* Sender;
    std::vector<std::string> Files;
    QPoint At;
  };

  // Wraps the drop target's handler so each drop is recorded before the window's own handler runs;
  // a test that replaces OnFileDrop afterwards bypasses this recording.
  TfrmMain& Shown() {
    TfrmMain& form = CreateShown();
    const TFileDropEvent handler = form.DropDst1->OnFileDrop;
    form.DropDst1->OnFileDrop = [this, handler](QObject* sender,
                                                const std::vector<std::string>& files,
                                                std::int32_t x, std::int32_t y) {
      Drops.push_back({sender, files, QPoint(x, y)});
      handler(sender, files, x, y);
    };
    return form;
  }

  // The recent-file names from gHistory, newest first.
  [[nodiscard]] std::vector<std::string> History() const {
    std::vector<std::string> names;
    for (int i = 0; i < gHistory->Count(); ++i)
      names.push_back(gHistory->GetItem(i));
    return names;
  }

  // Filled by the wrapped handler; only a test clears it.
  std::vector<Drop> Drops;
};

TEST_F(DropTest, ThreeFilesGiveTheirNamesInOrderWithTheDropPointAndTheFirstIsOpened) {
  TfrmMain& form = Shown();
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_EQ(form.DropDst1->HookedWidget(), &form);
  const std::vector<CaptureWord> first = uitest::SampleWords(700, 3);
  // The first name has non-ASCII characters and a space, and the names are in no sorted order, so
  // the order in which they arrive must be the order in which they were dropped.
  const std::vector<std::string> names = {Dir() + "ファイル 1.pbin", Dir() + "b.pbin",
                                          Dir() + "a.pbin"};
  uitest::WriteCapture(names[0], first);
  uitest::WriteCapture(names[1], uitest::SampleWords(50, 1));
  uitest::WriteCapture(names[2], uitest::SampleWords(60, 2));

  // Over the line view: the window takes drops for all of its controls.
  const uitest::DragResult result = DragAndDrop(form, *FileUrls(names), QPoint(300, 200));
  EXPECT_TRUE(result.Accepted);
  EXPECT_TRUE(result.Dropped);
  EXPECT_EQ(result.Action, Qt::CopyAction);
  ASSERT_EQ(Drops.size(), 1u);
  EXPECT_EQ(Drops[0].Sender, form.DropDst1);
  EXPECT_EQ(Drops[0].Files, names);
  EXPECT_EQ(Drops[0].At, QPoint(300, 200));

  // Only the first file is opened; b.pbin and a.pbin are not loaded, and only the first name
  // enters the history.
  EXPECT_EQ(uitest::StoreWords(), first);
  uitest::ExpectLinesInStepWithStore();
  EXPECT_EQ(gCurrentFileName, names[0]);
  EXPECT_EQ(form.windowTitle().toStdString(), names[0] + " - Pelidrom");
  EXPECT_EQ(History(), std::vector<std::string>{names[0]});
  // The log folder becomes the dropped file's folder.
  EXPECT_EQ(form.PathLog(), Dir());
  // Any busy cursor set while opening has been removed again.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// SetAcceptDrop changes the widget's acceptDrops at once, so a drag already in progress is
// affected too.
TEST_F(DropTest, AcceptDropSwitchesTheWindowsAcceptanceAtOnce) {
  TfrmMain& form = Shown();
  const std::vector<CaptureWord> words = uitest::SampleWords(100);
  uitest::WriteCapture(Dir() + "c.pbin", words);
  const std::unique_ptr<QMimeData> data = FileUrls({Dir() + "c.pbin"});

  form.DropDst1->SetAcceptDrop(false);
  EXPECT_FALSE(form.acceptDrops());
  const uitest::DragResult refused = DragAndDrop(form, *data, QPoint(100, 100));
  EXPECT_FALSE(refused.Accepted);
  EXPECT_TRUE(Drops.empty());
  // A refused drop loads nothing: the store stays empty.
  EXPECT_EQ(gVMemory->Count(), 0);

  form.DropDst1->SetAcceptDrop(true);
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_TRUE(DragAndDrop(form, *data, QPoint(100, 100)).Dropped);
  ASSERT_EQ(Drops.size(), 1u);
  EXPECT_EQ(uitest::StoreWords(), words);

  // Switched off while a drag is over the window: the next move is refused.
  QWindow* window = form.windowHandle();
  const Qt::DropActions actions = Qt::CopyAction;
  QDragEnterEvent enter(QPoint(50, 50), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  form.DropDst1->SetAcceptDrop(false);
  QDragMoveEvent move(QPoint(60, 60), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  EXPECT_FALSE(move.isAccepted());
  // Leaving ends the drag without a drop, so no second drop is recorded.
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(window, &leave);
  EXPECT_EQ(Drops.size(), 1u);
}

TEST_F(DropTest, AMissingFileOrAFolderSaysFileNotFoundAsOpenDoes) {
  TfrmMain& form = Shown();
  const std::vector<CaptureWord> words = uitest::SampleWords(300);
  uitest::WriteCapture(Dir() + "kept.pbin", words);
  form.OpenLogFile(Dir() + "kept.pbin");
  std::filesystem::create_directory(Dir() + "folder");
  for (const std::string& name : {Dir() + "missing.pbin", Dir() + "folder"}) {
    SCOPED_TRACE(name);
    ModalBoxes boxes;
    // The drop itself is completed; the error comes from opening, with the same message box that
    // Open gives.
    EXPECT_TRUE(DragAndDrop(form, *FileUrls({name}), QPoint(10, 10)).Dropped);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("file not found"));
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
    // The capture opened before, its file name and the history stay as they were.
    EXPECT_EQ(uitest::StoreWords(), words);
    EXPECT_EQ(gCurrentFileName, Dir() + "kept.pbin");
    EXPECT_EQ(History(), std::vector<std::string>{Dir() + "kept.pbin"});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

TEST_F(DropTest, OnlyLocalFilesAreTakenAndNeverAsAMove) {
  TfrmMain& form = Shown();
  uitest::WriteCapture(Dir() + "d.pbin", uitest::SampleWords(10));
  QMimeData text;
  text.setText(QString::fromStdString(Dir() + "d.pbin"));
  QMimeData remote;
  remote.setUrls({QUrl("https://example.invalid/d.pbin")});
  QMimeData mixed;
  mixed.setUrls(
      {QUrl::fromLocalFile(QString::fromStdString(Dir() + "d.pbin")), QUrl("sftp://host/d.pbin")});
  QMimeData empty;
  // Plain text naming a file, a remote URL, a list mixing a local file with a remote one, and
  // empty data are all refused: a mixed list is refused whole, not filtered down to its local
  // file.
  for (const QMimeData* data : {&text, &remote, &mixed, &empty}) {
    EXPECT_FALSE(DragAndDrop(form, *data, QPoint(10, 10)).Accepted)
        << data->formats().join(' ').toStdString();
  }
  // A drag that offers only a move is refused even for a local file.
  EXPECT_FALSE(
      DragAndDrop(form, *FileUrls({Dir() + "d.pbin"}), QPoint(10, 10), Qt::MoveAction).Accepted);
  EXPECT_TRUE(Drops.empty());
  EXPECT_EQ(gVMemory->Count(), 0);
  // Offered a link only, the drop is taken as one.
  const uitest::DragResult link =
      DragAndDrop(form, *FileUrls({Dir() + "d.pbin"}), QPoint(10, 10), Qt::LinkAction);
  EXPECT_TRUE(link.Dropped);
  EXPECT_EQ(link.Action, Qt::LinkAction);
  EXPECT_EQ(Drops.size(), 1u);
}

// Older drag sources write the host into a file address; any name of this machine is local.
TEST_F(DropTest, AFileAddressNamingThisMachineIsOpenedAndOneNamingAnotherHostIsRefused) {
  TfrmMain& form = Shown();
  const std::string machine = QSysInfo::machineHostName().toStdString();
  ASSERT_FALSE(machine.empty());
  // The second name contains a literal percent sequence, which must reach the handler as written
  // and not be read as an escaped character.
  const std::vector<std::string> names = {Dir() + "ファイル 1.pbin", Dir() + "b%20c.pbin"};
  const std::vector<CaptureWord> words = uitest::SampleWords(90, 4);
  for (const std::string& name : names)
    uitest::WriteCapture(name, words);
  // Builds a local-file URL and then puts the given host into it; an empty host leaves it without
  // one.
  const auto at = [](const std::string& host, const std::string& name) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(name));
    url.setHost(QString::fromStdString(host));
    return url;
  };
  // Each case lists its URLs and whether the whole drop must be accepted: a name only starting
  // with this machine's name, or any URL with another host, makes the whole drop refused.
  struct Case {
    const char* form;
    QList<QUrl> urls;
    bool taken;
  } cases[] = {
      {"no host", {at("", names[0])}, true},
      {"localhost", {at("localhost", names[0])}, true},
      {"LocalHost", {at("LocalHost", names[0])}, true},
      {"this machine", {at(machine, names[0])}, true},
      {"this machine in capitals",
       {at(QString::fromStdString(machine).toUpper().toStdString(), names[0])},
       true},
      {"localhost and this machine", {at("localhost", names[0]), at(machine, names[1])}, true},
      {"another host", {at("elsewhere.invalid", names[0])}, false},
      {"this machine's name within another", {at(machine + "x.invalid", names[0])}, false},
      {"this machine and another host",
       {at(machine, names[0]), at("elsewhere.invalid", names[1])},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // Emptying the capture before each case means the store check reflects only this case's drop.
    form.ActionNewExecute();
    Drops.clear();
    QMimeData data;
    data.setUrls(c.urls);
    // No case may show a message box, whether accepted or refused.
    uitest::ModalBoxes boxes;
    const uitest::DragResult result = DragAndDrop(form, data, QPoint(40, 40));
    EXPECT_EQ(result.Accepted, c.taken);
    EXPECT_TRUE(boxes.Boxes.empty());
    if (!c.taken) {
      EXPECT_TRUE(Drops.empty());
      EXPECT_EQ(gVMemory->Count(), 0);
      continue;
    }
    EXPECT_TRUE(result.Dropped);
    EXPECT_EQ(Drops.size(), 1u);
    // Stops this case before indexing an empty list, after the expectation above has already
    // failed.
    if (Drops.empty())
      continue;
    // The handler gets the names in URL order, decoded back to the file names: one name for the
    // single-URL cases, two for the pair.
    EXPECT_EQ(Drops[0].Files,
              std::vector<std::string>(names.begin(),
                                       names.begin() + static_cast<std::ptrdiff_t>(c.urls.size())));
    EXPECT_EQ(uitest::StoreWords(), words);
    EXPECT_EQ(gCurrentFileName, names[0]);
  }
}

TEST_F(DropTest, AnErrorOfTheHandlerIsShownAndTheDropIsFinishedAnyway) {
  TfrmMain& form = Shown();
  // Set so that the error box's title can be checked.
  platform::SetApplicationTitle("Pelidrom");
  // Replacing the handler outright also bypasses the recording wrapper installed by Shown.
  form.DropDst1->OnFileDrop = [](QObject*, const std::vector<std::string>&, std::int32_t,
                                 std::int32_t) { throw std::runtime_error("the drop failed"); };
  ModalBoxes boxes;
  EXPECT_TRUE(DragAndDrop(form, *FileUrls({Dir() + "e.pbin"}), QPoint(10, 10)).Dropped);
  // The exception's text is shown in a critical box with the application title, and the drop is
  // still reported as dropped.
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("the drop failed"));
  EXPECT_EQ(boxes.Boxes[0].Title, QStringLiteral("Pelidrom"));
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  // The window takes the next drop as before.
  EXPECT_TRUE(DragAndDrop(form, *FileUrls({Dir() + "e.pbin"}), QPoint(10, 10)).Dropped);
  EXPECT_EQ(boxes.Boxes.size(), 2u);
}

}  // namespace
