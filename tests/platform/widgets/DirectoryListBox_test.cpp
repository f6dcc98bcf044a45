#include "platform/widgets/DirectoryListBox.h"

#include "platform/files/Drives.h"
#include "platform/widgets/DriveComboBox.h"
#include "support/GuiApp.h"
#include "support/HangingFuse.h"
#include "support/PrivateMounts.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::DirectoryListBox;
using platform::DriveComboBox;

// Two drives, each a folder of a temporary folder: "a" with folders and a file, and "b".
class FolderListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    for (const char* dir : {"a/logs/2026", "a/Beta", "a/alpha", "a/.hidden", "b/x"})
      std::filesystem::create_directories(FRoot.Path() / dir);
    testsupport::WriteFileBytes(FRoot.File("a/file.pbin"), "");
    gDrives = {A(), B()};
    platform::SetLogDrivesSource([] { return gDrives; });
  }
  void TearDown() override { platform::SetLogDrivesSource(nullptr); }

  [[nodiscard]] std::string A() const { return FRoot.File("a"); }
  [[nodiscard]] std::string B() const { return FRoot.File("b"); }

  // The rows' texts, each after two blanks per step of its depth.
  static std::vector<std::string> Rows(const DirectoryListBox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i) {
      const QListWidgetItem& item = *list.item(i);
      rows.push_back(
          std::string(2 * static_cast<std::size_t>(DirectoryListBox::RowDepth(item)), ' ') +
          item.text().toStdString());
    }
    return rows;
  }

  static QListWidgetItem* Row(const DirectoryListBox& list, const std::string& text) {
    for (int i = 0; i < list.count(); ++i) {
      if (list.item(i)->text().toStdString() == text)
        return list.item(i);
    }
    ADD_FAILURE() << "no row " << text;
    return nullptr;
  }

  // Double click, as a user goes into a folder or up to one.
  static void Activate(DirectoryListBox& list, const std::string& text) {
    QListWidgetItem* item = Row(list, text);
    ASSERT_NE(item, nullptr);
    emit list.itemActivated(item);
  }

  static inline std::vector<std::string> gDrives;
  testsupport::TempFolder FRoot;
};

TEST_F(FolderListTest, ShowsTheFoldersFromTheDriveDownAndInsideAndGoesDownAndUp) {
  DriveComboBox drives;
  DirectoryListBox list;
  drives.SetDirList(&list);
  int changes = 0;
  list.OnChange = [&changes] { ++changes; };
  ASSERT_TRUE(list.SetDirectory(A()));
  EXPECT_EQ(list.Directory(), A());
  EXPECT_EQ(drives.Drive(), A());
  // Folders only, hidden ones left out, by name without regard to case.
  EXPECT_EQ(Rows(list), (std::vector<std::string>{A(), "  alpha", "  Beta", "  logs"}));
  EXPECT_EQ(list.currentRow(), 0);

  Activate(list, "logs");
  EXPECT_EQ(list.Directory(), A() + "/logs");
  EXPECT_EQ(Rows(list), (std::vector<std::string>{A(), "  logs", "    2026"}));
  EXPECT_EQ(list.currentRow(), 1);
  Activate(list, "2026");
  EXPECT_EQ(list.Directory(), A() + "/logs/2026");
  EXPECT_EQ(Rows(list), (std::vector<std::string>{A(), "  logs", "    2026"}));
  // Up two steps at once, to the drive's root.
  Activate(list, A());
  EXPECT_EQ(list.Directory(), A());
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(drives.Drive(), A());

  // Anything but an existing folder is refused.
  EXPECT_FALSE(list.SetDirectory(FRoot.File("a/file.pbin")));
  EXPECT_FALSE(list.SetDirectory(FRoot.File("a/none")));
  EXPECT_FALSE(list.SetDirectory(""));
  EXPECT_EQ(list.Directory(), A());
  EXPECT_EQ(changes, 4);
}

TEST_F(FolderListTest, TheDriveBoxAndTheFolderListFollowEachOther) {
  DriveComboBox drives;
  DirectoryListBox list;
  drives.SetDirList(&list);
  std::vector<std::string> shown;
  drives.OnChange = [&] { shown.push_back(drives.Drive()); };
  ASSERT_EQ(drives.count(), 2);
  EXPECT_EQ(drives.itemText(0).toStdString(), A());
  EXPECT_EQ(drives.itemText(1).toStdString(), B());

  // A folder chosen in the list shows its drive, and the list stays on the folder.
  ASSERT_TRUE(list.SetDirectory(B() + "/x"));
  EXPECT_EQ(drives.Drive(), B());
  EXPECT_EQ(drives.currentIndex(), 1);
  EXPECT_EQ(list.Directory(), B() + "/x");
  // A drive chosen by the user shows its root in the list.
  drives.setCurrentIndex(0);
  emit drives.activated(0);
  EXPECT_EQ(list.Directory(), A());
  EXPECT_EQ(drives.Drive(), A());
  // Choosing the drive it is on leaves the list where it is.
  ASSERT_TRUE(list.SetDirectory(A() + "/logs"));
  emit drives.activated(0);
  EXPECT_EQ(list.Directory(), A() + "/logs");
  EXPECT_EQ(shown, (std::vector<std::string>{B(), A()}));

  // A folder on no drive of the box: its rows begin at "/", and no drive is shown.
  ASSERT_TRUE(list.SetDirectory(FRoot.Path().string()));
  EXPECT_EQ(drives.Drive(), "");
  EXPECT_EQ(drives.currentIndex(), -1);
  EXPECT_EQ(Rows(list).front(), "/");

  // A drive that went away is dropped at the next look, and the folder's drive shown.
  ASSERT_TRUE(list.SetDirectory(A()));
  gDrives = {B()};
  drives.Refresh();
  EXPECT_EQ(drives.count(), 1);
  EXPECT_EQ(drives.Drive(), "");
  gDrives = {A(), B()};
  drives.Refresh();
  EXPECT_EQ(drives.Drive(), A());
}

// Typing the first letters of a name goes to its row, as in any list of the desktop; Return
// then goes into the folder.
TEST_F(FolderListTest, TypingTheFirstLettersOfANameGoesToItsRow) {
  DriveComboBox drives;
  DirectoryListBox list;
  drives.SetDirList(&list);
  ASSERT_TRUE(list.SetDirectory(A()));
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  const auto typed = [&list](const char* keys) {
    // Letters typed after a pause begin a new search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(&list, keys);
    return list.currentItem() != nullptr ? list.currentItem()->text().toStdString() : "";
  };
  EXPECT_EQ(typed("l"), "logs");
  EXPECT_EQ(typed("B"), "Beta");
  EXPECT_EQ(typed("al"), "alpha");
  EXPECT_EQ(typed("be"), "Beta");
  EXPECT_EQ(list.Directory(), A());
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(list.Directory(), A() + "/Beta");
  EXPECT_EQ(Rows(list), (std::vector<std::string>{A(), "  Beta"}));
}

// A folder holding the mount point of a disk that answered its start and then nothing: the list
// shows it among the others, and refuses to go into it, each within a second, leaving the list
// where it was.
TEST_F(FolderListTest, AFolderOnADiskThatNeverAnswersIsRefusedWithinASecond) {
  if (!testsupport::InPrivateMounts())
    return testsupport::RunInPrivateMounts();
  DriveComboBox drives;
  DirectoryListBox list;
  drives.SetDirList(&list);
  const std::string silent = A() + "/network";
  std::filesystem::create_directories(silent);
  testsupport::HangingFuse fuse(silent);
  ASSERT_TRUE(fuse.Mounted()) << fuse.Error();
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_TRUE(list.SetDirectory(A()));
  EXPECT_EQ(Rows(list),
            (std::vector<std::string>{A(), "  alpha", "  Beta", "  logs", "  network"}));
  list.setCurrentRow(4);
  for (const std::string& folder : {silent, silent + "/logs"})
    EXPECT_FALSE(list.SetDirectory(folder)) << folder;
  Activate(list, "network");
  EXPECT_EQ(list.Directory(), A());
  EXPECT_EQ(Rows(list).size(), 5u);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
}

}  // namespace
