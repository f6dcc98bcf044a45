#include "ui/dialogs/uDlgLongLog.h"

#include "analysis/uLogAnalyzer.h"
#include "capture/uVMemory.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/FileNameLabel.h"
#include "platform/widgets/StatusBar.h"
#include "settings/uGlobalVars.h"
#include "support/HangingFuse.h"
#include "support/PrivateMounts.h"
#include "support/TextRoom.h"
#include "support/TmpfsMount.h"
#include "ui/LongLogFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include <string>
#include <vector>

namespace {

using uitest::LongLogTest;
using uitest::ModalBoxes;

constexpr double kFile = 8388608;

TEST(ComputeLogSpace, LowersANumberThatDoesNotFitLeavingRoomForTenFiles) {
  struct Case {
    double Free, Number;
    double NumOfLogs, LogSpace, Remain;
  };
  for (const Case& c : std::vector<Case>{
           // Too many for the free space: as many as fit, less ten.
           {128 * kFile, 200, 118, 118 * kFile, 10 * kFile},
           {128 * kFile, 128, 118, 118 * kFile, 10 * kFile},
           {200 * kFile, 300, 190, 190 * kFile, 10 * kFile},
           // Fewer than ten files fit: none.
           {6.25 * kFile, 10, 0, 0, 6.25 * kFile},
           {10 * kFile, 10, 0, 0, 10 * kFile},
           {0, 2, 0, 0, 0},
           // Room enough: unchanged.
           {1e12, 2, 2, 16777216, 1e12 - 16777216},
           {128 * kFile, 117, 117, 117 * kFile, 11 * kFile},
           {1e12, 2.5, 2.5, 20971520, 1e12 - 20971520},
           // Nothing or less asked: unchanged, even on a full drive.
           {1e12, 0, 0, 0, 1e12},
           {1e12, -3, -3, -3 * kFile, 1e12 + 3 * kFile},
           {0, -1, -1, -kFile, kFile},
       }) {
    const uDlgLongLog::TLogSpace s = uDlgLongLog::ComputeLogSpace(c.Free, c.Number);
    EXPECT_EQ(s.NumOfLogs, c.NumOfLogs) << c.Free << " " << c.Number;
    EXPECT_EQ(s.LogSpace, c.LogSpace) << c.Free << " " << c.Number;
    EXPECT_EQ(s.Remain, c.Remain) << c.Free << " " << c.Number;
  }
}

struct Spaces {
  std::string Free, Log, Remain;
  bool operator==(const Spaces&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Spaces& s) {
  return out << s.Free << " / " << s.Log << " / " << s.Remain;
}
Spaces SpacesOf(const TdlgLongLog& d) {
  return {d.labelDiskFreeSpace->text().toStdString(), d.labelLogSpace->text().toStdString(),
          d.labelDiskRemain->text().toStdString()};
}

platform::TLocalTime FixedTime() {
  return {2026, 1, 2, 3, 4, 5};
}

TEST_F(LongLogTest, TheDialogsStatesButtonsAndTextsInBothLanguages) {
  StartBox({"--traffic", "quiet"});
  platform::SetLocalTimeSource(&FixedTime);
  struct Caption {
    const char* Control;
    const char* English;
    const char* Japanese;
  };
  const std::vector<Caption> captions{
      {"btnStart", "Start", "開始"},
      {"btnStop", "Stop", "停止"},
      {"btnClose", "Close", "閉じる"},
      {"LabelStartTimeL", "StartTime", "開始時間"},
      {"LabelFileNameL", "FileName", "ファイル名"},
      {"LabelFileSizeL", "FileSize", "サイズ"},
      {"LabelTotalFileSizeL", "NumOfSavedLog", "保存ログ個数"},
      {"edNumOfLogsLabel", "NumOfLogs", "ログ個数"},
      {"LabelDFS", "DiskFreeSpace", "ディスク空容量"},
      {"LabelLS", "LogSpace", "ログ予約容量"},
      {"LabelDR", "DiskRemain", "ログ予約外空き容量"},
  };
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    SetJapanese(japanese);
    TfrmMain& form = CreateShown();
    form.Timer1->SetInterval(0);
    const auto expectTexts = [&](const TdlgLongLog& d) {
      EXPECT_EQ(d.windowTitle(),
                QString::fromUtf8(japanese ? "長時間モニタ" : "Long Time Monitor"));
      for (const Caption& c : captions) {
        const QObject* control = d.findChild<QObject*>(c.Control);
        ASSERT_NE(control, nullptr) << c.Control;
        const QString text = control->property("text").toString();
        EXPECT_EQ(text, QString::fromUtf8(japanese ? c.Japanese : c.English)) << c.Control;
      }
    };
    const std::string first = Logs() + "/2026-01-02-030405.pbin";
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      // Shown over the ring view, on the stored folder, the labels as the form has them.
      EXPECT_NE(gRingView, nullptr);
      EXPECT_TRUE(form.ActionRing->isChecked());
      EXPECT_EQ(d.DirectoryListBox1->Directory(), Logs());
      EXPECT_EQ(d.DriveComboBox1->Drive(), Drive());
      EXPECT_EQ(State(d), kStopped);
      expectTexts(d);
      if (!japanese) {
        EXPECT_EQ(d.LabelStartTime->text(), QStringLiteral("0000/00/00 00:00:00"));
        EXPECT_EQ(d.LabelFilename->text(), QStringLiteral("-"));
      }
      // The drive box followed the folder onto its drive, which computed the space; the second
      // showing keeps the number and the labels of the first.
      const Spaces before = japanese ? Spaces{"8,388,608,000", "25,165,824", "8,363,442,176"}
                                     : Spaces{"8,388,608,000", "16,777,216", "8,371,830,784"};
      EXPECT_EQ(SpacesOf(d), before);
      EXPECT_EQ(d.StatusBar1->PanelCount(), 0);

      // A tick before logging: the sink's values as they are.
      form.Timer1Timer();
      EXPECT_EQ(d.LabelFileSize->text(), QStringLiteral("0/8388608"));
      if (!japanese) {
        EXPECT_EQ(d.LabelFilename->text(), QString());
        EXPECT_EQ(d.LabelTotalFileSize->text(), QStringLiteral("0"));
      }

      d.edNumOfLogs->setText("3");
      EXPECT_EQ(SpacesOf(d), (Spaces{"8,388,608,000", "25,165,824", "8,363,442,176"}));
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      EXPECT_EQ(d.FNumOfLogs, 3);
      EXPECT_EQ(State(d), kLogging);
      EXPECT_EQ(d.LabelStartTime->text(), QStringLiteral("2026-01-02 03:04:05"));
      EXPECT_TRUE(gLogAnalyzerLong->FActive);
      EXPECT_EQ(gLogAnalyzerLong->FMaxFiles, 3);
      EXPECT_TRUE(gUSBPort->FActive);
      EXPECT_EQ(form.StatusBar1->PanelText(2), QString::fromUtf8(japanese ? "動作中" : "Active"));
      // While logging nothing may stop its capture or take the ring view away.
      for (QAction* a : {form.ActionRing, form.ActionModeLong, form.ActionStart, form.ActionStop,
                         form.ActionCommSetting})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
      form.Timer1Timer();
      EXPECT_EQ(d.LabelFilename->FileName(), QString::fromStdString(first));
      EXPECT_EQ(d.LabelFileSize->text(), QStringLiteral("0/8388608"));
      // The quiet line has given the file no word: no log is kept yet.
      EXPECT_EQ(d.LabelTotalFileSize->text(), QStringLiteral("0"));
      expectTexts(d);

      QTest::mouseClick(d.btnStop, Qt::LeftButton);
      EXPECT_EQ(State(d), kStopped);
      EXPECT_FALSE(gLogAnalyzerLong->FActive);
      EXPECT_FALSE(gUSBPort->FActive);
      EXPECT_TRUE(form.ActionStart->isEnabled());
      EXPECT_FALSE(form.ActionStop->isEnabled());
      for (QAction* a : {form.ActionRing, form.ActionModeLong, form.ActionCommSetting})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
      EXPECT_EQ(form.StatusBar1->PanelText(2), QString::fromUtf8(japanese ? "停止" : "Stop"));
      // The labels keep the last file's values; the start time stays.
      form.Timer1Timer();
      EXPECT_EQ(d.LabelFilename->FileName(), QString::fromStdString(first));
      EXPECT_EQ(d.LabelStartTime->text(), QStringLiteral("2026-01-02 03:04:05"));
      expectTexts(d);
      QTest::mouseClick(d.btnClose, Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
    // The ring view was on for the dialog only; the folder is kept for the next time.
    EXPECT_EQ(gRingView, nullptr);
    EXPECT_FALSE(form.ActionRing->isChecked());
    EXPECT_EQ(form.PathLong(), Logs());
    EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Normal);
    // The file received no word and is gone.
    EXPECT_TRUE(LogFiles().empty());
    Settle();
    Destroy();
  }
}

// A folder far wider than the label: the end of the folder that fits, the file's own name whole
// and the whole name as the tooltip, in both languages.
TEST_F(LongLogTest, TheFileNameLabelKeepsTheFilesOwnNameWhole) {
  StartBox({"--traffic", "quiet"});
  platform::SetLocalTimeSource(&FixedTime);
  const std::string folder =
      Logs() + "/a folder with a long name for a line watched for days/長時間ログ";
  std::filesystem::create_directories(folder);
  const QString full = QString::fromStdString(folder + "/2026-01-02-030405.pbin");
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    SetJapanese(japanese);
    TfrmMain& form = CreateShown();
    form.Timer1->SetInterval(0);
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(folder));
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_EQ(State(d), kLogging);
      // At the dialog's smallest size as at its first.
      for (const QSize size : {d.size(), d.minimumSizeHint()}) {
        d.resize(size);
        ASSERT_TRUE(WaitFor([&] { return d.size() == size; }, 10000));
        form.Timer1Timer();
        const platform::FileNameLabel& label = *d.LabelFilename;
        const QString text = label.text();
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QChar(0x2026)));
        EXPECT_TRUE(full.endsWith(text.mid(1)));
        EXPECT_TRUE(text.endsWith(QStringLiteral("/2026-01-02-030405.pbin")));
        EXPECT_LE(label.fontMetrics().horizontalAdvance(text), label.contentsRect().width());
        EXPECT_EQ(label.toolTip(), full);
      }
      QTest::mouseClick(d.btnStop, Qt::LeftButton);
      QTest::mouseClick(d.btnClose, Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
    Settle();
    Destroy();
  }
}

TEST_F(LongLogTest, BadNumbersShowTheConversionErrorAndStartNothing) {
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  ModalBoxes boxes;
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    d.edNumOfLogs->setText("2");
    const Spaces two{"8,388,608,000", "16,777,216", "8,371,830,784"};
    EXPECT_EQ(SpacesOf(d), two);
    struct Case {
      const char* Text;
      const char* Shown;  // the error box, or none
      bool Start;         // pressed Start afterwards
    };
    for (const Case& c : std::vector<Case>{
             {"", "'' は浮動小数点数ではありません", false},
             {"abc", "'abc' は浮動小数点数ではありません", false},
             {"2.5", "'2.5' は整数ではありません", true},
             {"0", "", true},
             {"-1", "", true},
         }) {
      SCOPED_TRACE(c.Text);
      boxes.Boxes.clear();
      d.edNumOfLogs->setText(c.Text);
      if (c.Start)
        QTest::mouseClick(d.btnStart, Qt::LeftButton);
      if (*c.Shown != '\0') {
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8(c.Shown));
        EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
      } else {
        EXPECT_TRUE(boxes.Boxes.empty());
      }
      EXPECT_FALSE(gLogAnalyzerLong->FActive);
      EXPECT_EQ(State(d), kStopped);
    }
    // The texts that are no number left the labels as they were; 2.5, 0 and -1 are numbers.
    EXPECT_EQ(SpacesOf(d), (Spaces{"8,388,608,000", "-8,388,608", "8,396,996,608"}));
    EXPECT_TRUE(LogFiles().empty());
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
}

TEST_F(LongLogTest, TheSpaceFollowsTheDriveAndANumberThatDoesNotFitIsLowered) {
  std::filesystem::create_directories(FDrive.Path() / "second");
  gDrives = {Drive(), Drive() + "/second"};
  gFree = 128 * static_cast<std::int64_t>(kFile);
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    d.edNumOfLogs->setText("200");
    EXPECT_EQ(d.edNumOfLogs->text(), QStringLiteral("118"));
    EXPECT_EQ(SpacesOf(d), (Spaces{"1,073,741,824", "989,855,744", "83,886,080"}));
    // The second drive's free space cannot be read: the labels show nothing, the number stays.
    ASSERT_EQ(d.DriveComboBox1->count(), 2);
    d.DriveComboBox1->setCurrentIndex(1);
    emit d.DriveComboBox1->activated(1);
    EXPECT_EQ(d.DirectoryListBox1->Directory(), Drive() + "/second");
    EXPECT_EQ(SpacesOf(d), (Spaces{"-", "-", "-"}));
    EXPECT_EQ(d.edNumOfLogs->text(), QStringLiteral("118"));
    // Back on the first, at a drive without free bytes.
    gFree = 0;
    d.DriveComboBox1->setCurrentIndex(0);
    emit d.DriveComboBox1->activated(0);
    EXPECT_EQ(d.edNumOfLogs->text(), QStringLiteral("0"));
    EXPECT_EQ(SpacesOf(d), (Spaces{"0", "0", "0"}));
    // Start then does nothing.
    QTest::mouseClick(d.btnStart, Qt::LeftButton);
    EXPECT_FALSE(gLogAnalyzerLong->FActive);
    // The folder chosen is the one the window keeps.
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(Drive() + "/second"));
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(form.PathLong(), Drive() + "/second");
}

// The machine's own drives and free space: a small disk mounted on the stored folder after the
// settings were written, and another mounted inside it while the dialog is open.
TEST_F(LongLogTest, TheDriveAndTheSpaceAreThoseOfTheDiskMountedOnTheFolder) {
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  testsupport::TmpfsMount disk(Logs(), "100m");
  if (!disk.Mounted())
    GTEST_SKIP() << disk.Error();
  const std::string inner = Logs() + "/usb";
  std::filesystem::create_directories(inner);
  // The labels for files to keep on the disk of folder.
  const auto spaces = [](const std::string& folder, double files) {
    const auto free = static_cast<double>(std::filesystem::space(folder).available);
    return Spaces{platform::FormatThousands(free), platform::FormatThousands(files * kFile),
                  platform::FormatThousands(free - files * kFile)};
  };
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  std::unique_ptr<testsupport::TmpfsMount> usb;
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    EXPECT_EQ(d.DirectoryListBox1->Directory(), Logs());
    EXPECT_EQ(d.DriveComboBox1->Drive(), Logs());
    EXPECT_EQ(d.DriveComboBox1->currentText().toStdString(), Logs());
    // 100 MiB hold 12 files; ten are left free.
    d.edNumOfLogs->setText("40");
    EXPECT_EQ(d.edNumOfLogs->text(), QStringLiteral("2"));
    EXPECT_EQ(SpacesOf(d), spaces(Logs(), 2));
    EXPECT_EQ(d.DirectoryListBox1->item(0)->text().toStdString(), Logs());

    usb = std::make_unique<testsupport::TmpfsMount>(inner, "64m");
    ASSERT_TRUE(usb->Mounted()) << usb->Error();
    QListWidgetItem* row = nullptr;
    for (int i = 0; i < d.DirectoryListBox1->count(); ++i) {
      if (d.DirectoryListBox1->item(i)->text() == QStringLiteral("usb"))
        row = d.DirectoryListBox1->item(i);
    }
    ASSERT_NE(row, nullptr);
    emit d.DirectoryListBox1->itemActivated(row);
    EXPECT_EQ(d.DirectoryListBox1->Directory(), inner);
    EXPECT_EQ(d.DriveComboBox1->Drive(), inner);
    EXPECT_EQ(d.DirectoryListBox1->item(0)->text().toStdString(), inner);
    // 64 MiB hold 8 files: none to keep.
    d.edNumOfLogs->setText("40");
    EXPECT_EQ(d.edNumOfLogs->text(), QStringLiteral("0"));
    EXPECT_EQ(SpacesOf(d), spaces(inner, 0));
    // Up again, on the first disk.
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(Logs()));
    EXPECT_EQ(d.DriveComboBox1->Drive(), Logs());
    d.edNumOfLogs->setText("40");
    EXPECT_EQ(SpacesOf(d), spaces(Logs(), 2));
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);

  // Taken off while the dialog is closed: the next opening shows the drive that holds the folder
  // now, and its space.
  usb.reset();
  disk.Unmount();
  const bool again = RunLongTime(form, [&](TdlgLongLog& d) {
    EXPECT_EQ(d.DirectoryListBox1->Directory(), Logs());
    const std::string drive = d.DriveComboBox1->Drive();
    EXPECT_NE(drive, Logs());
    EXPECT_EQ(drive, platform::DriveOf(Logs(), platform::LogDrives()));
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(again);
}

// One disk taken off the stored folder and another of another size mounted in its place while the
// dialog is closed: the next opening shows the space of the new disk, on the same drive name.
TEST_F(LongLogTest, AnotherDiskOnTheSameMountPointShowsItsOwnSpace) {
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  for (const char* size : {"64m", "100m"}) {
    SCOPED_TRACE(size);
    testsupport::TmpfsMount disk(Logs(), size);
    if (!disk.Mounted())
      GTEST_SKIP() << disk.Error();
    const auto free = static_cast<double>(std::filesystem::space(Logs()).available);
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      EXPECT_EQ(d.DriveComboBox1->Drive(), Logs());
      EXPECT_EQ(d.labelDiskFreeSpace->text().toStdString(), platform::FormatThousands(free));
      QTest::mouseClick(d.btnClose, Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
  }
}

// The disk of the folder shown taken off while the dialog shows: within a second or two the
// drive box names the disk below, with that disk's space.
TEST_F(LongLogTest, ADiskTakenOffWhileTheDialogShowsIsFollowed) {
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  TfrmMain& form = CreateShown();
  testsupport::TmpfsMount disk(Logs(), "64m");
  if (!disk.Mounted())
    GTEST_SKIP() << disk.Error();
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    ASSERT_EQ(d.DriveComboBox1->Drive(), Logs());
    disk.Unmount();
    const std::string below = platform::DriveOf(Logs(), platform::LogDrives());
    ASSERT_NE(below, Logs());
    EXPECT_TRUE(WaitFor([&] { return d.DriveComboBox1->Drive() == below; }, 5000));
    EXPECT_NE(d.labelDiskFreeSpace->text().toStdString(),
              platform::FormatThousands(64.0 * 1048576));
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
}

// A disk mounted on a mount point of 300 characters after the dialog was first shown: the
// dialog keeps the width it has with short names, the box shows the drive shortened, its
// tooltip the whole mount point, and its opened list is wide enough to read it.
TEST_F(LongLogTest, AMountPointOf300CharactersLeavesTheDialogsWidthAsItWas) {
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  TfrmMain& form = CreateShown();
  int width = 0;
  int least = 0;
  ASSERT_TRUE(RunLongTime(form, [&](TdlgLongLog& d) {
    width = d.width();
    least = d.minimumSizeHint().width();
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  }));
  const std::string base = Logs() + "/";
  const std::string deep = testsupport::PathOfLength(base, 300);
  ASSERT_EQ(deep.size(), 300u);
  std::filesystem::create_directories(deep);
  testsupport::TmpfsMount disk(deep, "1m");
  if (!disk.Mounted())
    GTEST_SKIP() << disk.Error();
  const QString whole = QString::fromStdString(deep);
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    platform::DriveComboBox& box = *d.DriveComboBox1;
    const int index = box.findText(whole);
    ASSERT_NE(index, -1);
    EXPECT_EQ(box.itemData(index, Qt::ToolTipRole).toString(), whole);
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(deep));
    EXPECT_EQ(box.currentText(), whole);
    EXPECT_EQ(box.toolTip(), whole);
    EXPECT_EQ(d.width(), width);
    EXPECT_EQ(d.minimumSizeHint().width(), least);
    EXPECT_LE(d.frameGeometry().width(), d.screen()->availableGeometry().width());
    EXPECT_TRUE(d.btnStart->geometry().right() < d.width());
    box.showPopup();
    ASSERT_TRUE(WaitFor([&] { return box.view()->isVisible(); }, 5000));
    // As wide as the whole name, or nearly as the screen where that is not wide enough.
    const int room = d.screen()->availableGeometry().width();
    EXPECT_LE(box.view()->window()->width(), room);
    EXPECT_GE(box.view()->viewport()->width(),
              std::min(box.view()->fontMetrics().horizontalAdvance(whole), room - 100));
    EXPECT_GT(box.view()->viewport()->width(), d.DriveComboBox1->width());
    box.hidePopup();
    // Every other text of the dialog still shows whole.
    const std::vector<std::string> cut = test_support::CutTexts(d);
    EXPECT_TRUE(std::all_of(cut.begin(), cut.end(), [](const std::string& text) {
      return text.find("DriveComboBox1") != std::string::npos;
    })) << ::testing::PrintToString(cut);
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
}

// The longest stop of the main thread's events while waiting ms, events taken all along.
int LongestStallMs(int ms) {
  QTimer beat;
  auto last = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration longest{};
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, now - last);
    last = now;
  });
  beat.start(10);
  QTest::qWait(ms);
  const auto now = std::chrono::steady_clock::now();
  longest = std::max(longest, now - last);
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count());
}

int MsSince(std::chrono::steady_clock::time_point begin) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - begin)
                              .count());
}

// A network disk whose server has gone (it answered its start and then nothing), there before
// the program starts: the program starts, the dialog opens and answers within a second, without
// the disk, and a folder on it is not taken; the window goes on taking its events.
TEST_F(LongLogTest, ADiskThatNeverAnswersHoldsUpNeitherTheStartNorTheDialog) {
  if (!testsupport::InPrivateMounts())
    return testsupport::RunInPrivateMounts();
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  const std::string silent = Drive() + "/network";
  std::filesystem::create_directories(silent);
  testsupport::HangingFuse fuse(silent);
  ASSERT_TRUE(fuse.Mounted()) << fuse.Error();
  // The forms as the program makes them at its start.
  auto begin = std::chrono::steady_clock::now();
  FDialog = std::make_unique<TdlgLongLog>();
  dlgLongLog = FDialog.get();
  TfrmMain& form = CreateShown();
  EXPECT_LT(MsSince(begin), testsupport::kAnswerWithinMs);
  form.Timer1->SetInterval(0);
  begin = std::chrono::steady_clock::now();
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    EXPECT_LT(MsSince(begin), testsupport::kAnswerWithinMs);
    EXPECT_EQ(d.DirectoryListBox1->Directory(), Logs());
    EXPECT_EQ(d.DriveComboBox1->findText(QString::fromStdString(silent)), -1);
    // The space of the drive shown, a disk that answers.
    d.edNumOfLogs->setText("3");
    EXPECT_NE(d.labelDiskFreeSpace->text(), QStringLiteral("-"));
    const auto tried = std::chrono::steady_clock::now();
    EXPECT_FALSE(d.DirectoryListBox1->SetDirectory(silent + "/logs"));
    EXPECT_FALSE(d.DirectoryListBox1->SetDirectory(silent));
    EXPECT_LT(MsSince(tried), testsupport::kAnswerWithinMs);
    EXPECT_EQ(d.DirectoryListBox1->Directory(), Logs());
    // The drive box follows the mounts every second meanwhile.
    EXPECT_LT(LongestStallMs(2500), testsupport::kAnswerWithinMs);
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
}

// The same disk mounted while the dialog shows, with a second disk that answers: the drive box
// takes the second within a second or two, leaves the silent one out, and the window never stops
// taking its events for as long as a second.
TEST_F(LongLogTest, ADiskThatStopsAnsweringWhileTheDialogShowsHoldsNothingUp) {
  if (!testsupport::InPrivateMounts())
    return testsupport::RunInPrivateMounts();
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  const std::string silent = Drive() + "/network";
  const std::string usb = Drive() + "/usb";
  for (const std::string& folder : {silent, usb})
    std::filesystem::create_directories(folder);
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    testsupport::HangingFuse fuse(silent);
    ASSERT_TRUE(fuse.Mounted()) << fuse.Error();
    testsupport::TmpfsMount disk(usb, "2m");
    ASSERT_TRUE(disk.Mounted()) << disk.Error();
    const auto mounted = std::chrono::steady_clock::now();
    EXPECT_LT(LongestStallMs(2500), testsupport::kAnswerWithinMs);
    EXPECT_NE(d.DriveComboBox1->findText(QString::fromStdString(usb)), -1);
    EXPECT_EQ(d.DriveComboBox1->findText(QString::fromStdString(silent)), -1);
    // The folder of a disk that answers is taken at once, with its space.
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(usb));
    EXPECT_EQ(d.DriveComboBox1->Drive(), usb);
    EXPECT_EQ(d.labelDiskFreeSpace->text().toStdString(), platform::FormatThousands(2097152));
    EXPECT_LT(MsSince(mounted), 4000);
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
}

// A disk mounted elsewhere while the dialog shows: the drive box learns of it, and the folder
// list keeps its rows and the row the user is on.
TEST_F(LongLogTest, AMountElsewhereKeepsTheFolderListsRow) {
  platform::SetLogDrivesSource(nullptr);
  platform::SetDiskFreeSpaceSource(nullptr);
  for (const char* folder : {"alpha", "beta", "gamma"})
    std::filesystem::create_directories(Logs() + "/" + folder);
  const std::string elsewhere = Drive() + "/usb";
  std::filesystem::create_directories(elsewhere);
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    platform::DirectoryListBox& list = *d.DirectoryListBox1;
    ASSERT_EQ(list.Directory(), Logs());
    const QList<QListWidgetItem*> rows = list.findItems(QStringLiteral("beta"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list.setCurrentItem(rows[0]);
    const int count = list.count();
    testsupport::TmpfsMount disk(elsewhere, "1m");
    ASSERT_TRUE(disk.Mounted()) << disk.Error();
    ASSERT_TRUE(WaitFor(
        [&] { return d.DriveComboBox1->findText(QString::fromStdString(elsewhere)) != -1; }, 5000));
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("beta"));
    EXPECT_EQ(list.count(), count);
    EXPECT_EQ(list.Directory(), Logs());
    disk.Unmount();
    ASSERT_TRUE(WaitFor(
        [&] { return d.DriveComboBox1->findText(QString::fromStdString(elsewhere)) == -1; }, 5000));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("beta"));
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
}

// Enter presses the button that has the focus, as in every other dialog; in the number field it
// presses none and leaves the dialog open.
TEST_F(LongLogTest, EnterPressesTheFocusedButton) {
  StartBox({"--traffic", "quiet"});
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  bool closed = false;
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    d.activateWindow();
    (void)QTest::qWaitForWindowActive(&d);
    struct Case {
      const char* What;
      QWidget* Focus;
      Qt::Key Key;
      uitest::Buttons After;
    };
    for (const Case& c : std::vector<Case>{
             {"Enter in the number field", d.edNumOfLogs, Qt::Key_Return, kStopped},
             {"Enter on Start", d.btnStart, Qt::Key_Return, kLogging},
             {"Enter on Stop", d.btnStop, Qt::Key_Enter, kStopped},
             {"Enter on Start again", d.btnStart, Qt::Key_Enter, kLogging},
             {"Enter on Stop again", d.btnStop, Qt::Key_Return, kStopped},
         }) {
      SCOPED_TRACE(c.What);
      c.Focus->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(d.focusWidget(), c.Focus);
      QTest::keyClick(c.Focus, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      EXPECT_EQ(State(d), c.After);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(gLogAnalyzerLong->FActive.load(), c.After == kLogging);
    }
    d.btnClose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.btnClose, Qt::Key_Return);
    closed = !d.isVisible();
    if (!closed)
      QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(closed);
  Settle();
}

TEST_F(LongLogTest, WordsInTheStoreAreClearedOnlyWhenTheUserAgrees) {
  TfrmMain& form = CreateShown();
  for (int i = 0; i < 40; ++i)
    gLogAnalyzer->AddData(static_cast<CaptureWord>('A' + i % 26));
  {
    ModalBoxes cancel(QMessageBox::Cancel);
    uitest::ModalDialogs<TdlgLongLog> driver({});
    form.ActionModeLong->trigger();
    EXPECT_EQ(driver.Shown, 0);
    ASSERT_EQ(cancel.Boxes.size(), 1u);
    EXPECT_EQ(cancel.Boxes[0].Text, QStringLiteral("Clear LOG. OK?"));
    EXPECT_EQ(cancel.Boxes[0].Title, QStringLiteral("Pelidrom"));
    EXPECT_EQ(cancel.Boxes[0].Icon, QMessageBox::Question);
  }
  EXPECT_EQ(gVMemory->Count(), 40);
  EXPECT_EQ(gRingView, nullptr);
  {
    ModalBoxes ok;
    EXPECT_TRUE(RunLongTime(form, [](TdlgLongLog& d) {
      EXPECT_EQ(gVMemory->Count(), 0);
      d.reject();
    }));
    EXPECT_EQ(ok.Boxes.size(), 1u);
  }
  // From the ring view the ring view stays on afterwards.
  form.ActionRing->trigger();
  ASSERT_NE(gRingView, nullptr);
  EXPECT_TRUE(RunLongTime(form, [](TdlgLongLog& d) { d.reject(); }));
  EXPECT_NE(gRingView, nullptr);
  EXPECT_TRUE(form.ActionRing->isChecked());
  form.ActionRing->trigger();
  // In the print preview the command does nothing: logging never runs without the ring view.
  if (!gGlobalVars->NoPrinter) {
    form.ActionPrintPreview->trigger();
    uitest::ModalDialogs<TdlgLongLog> driver({});
    form.ActionModeLong->trigger();
    EXPECT_EQ(driver.Shown, 0);
    form.ActionPrintPreviewEnd->trigger();
  }
}

}  // namespace
