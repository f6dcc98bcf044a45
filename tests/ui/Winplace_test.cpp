#include "ui/Winplace.h"
#include "drawing/uDrawParameter.h"
#include "platform/files/IniFile.h"
#include "ui/MainWindowFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QMargins>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using uitest::MainWindowTest;

QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

class PlacementTest : public MainWindowTest {
 protected:
  // The section as the settings file holds it, key by key in file order.
  [[nodiscard]] std::vector<std::string> Section() const {
    const platform::IniFile ini(Dir() + "pelidrom.ini");
    std::vector<std::string> lines;
    for (const std::string& key : ini.ReadSection("TfrmMain"))
      lines.push_back(key + "=" + ini.ReadString("TfrmMain", key, ""));
    return lines;
  }

  [[nodiscard]] std::string Value(const std::string& key) const {
    return platform::IniFile(Dir() + "pelidrom.ini").ReadString("TfrmMain", key, "(none)");
  }

  void WriteSection(const std::string& keys) { WriteFile("pelidrom.ini", "[TfrmMain]\n" + keys); }

  // Where a client rectangle can lie on the screen with the frame around the form's window.
  QRect ClientArea() {
    const TfrmMain& form = CreateShown();
    const QRect frame = form.frameGeometry();
    const QRect client = form.geometry();
    Destroy();
    std::remove((Dir() + "pelidrom.ini").c_str());
    return Available().marginsRemoved(
        QMargins(client.left() - frame.left(), client.top() - frame.top(),
                 frame.right() - client.right(), frame.bottom() - client.bottom()));
  }

  // Where the form puts the window when no placement is stored: its frame in the corner.
  QRect FormPlace() {
    const QRect place = CreateShown().geometry();
    Destroy();
    std::remove((Dir() + "pelidrom.ini").c_str());
    return place;
  }
};

TEST_F(PlacementTest, TheSectionIsNamedAfterTheFormsClass) {
  EXPECT_EQ(Winplace::FormClassName(Create()), "TfrmMain");
}

TEST_F(PlacementTest, AWindowClosedNormalComesBackAtTheSameRectangle) {
  TfrmMain& form = CreateShown();
  form.setGeometry(60, 120, 700, 400);
  Destroy();
  const std::vector<std::string> expected = {
      "PlaceFlags=0",
      "PlaceShowCmd=1",
      "PlaceMinPos.X=-1",
      "PlaceMinPos.Y=-1",
      "PlaceMaxPos.X=-1",
      "PlaceMaxPos.Y=-1",
      "PlaceNormalPos.Left=60",
      "PlaceNormalPos.Top=120",
      "PlaceNormalPos.Right=760",
      "PlaceNormalPos.Bottom=520",
  };
  EXPECT_EQ(Section(), expected);

  TfrmMain& again = CreateShown();
  EXPECT_EQ(again.geometry(), QRect(60, 120, 700, 400));
  EXPECT_FALSE(again.isMaximized());
  EXPECT_FALSE(again.isMinimized());
}

TEST_F(PlacementTest, AWindowClosedMaximizedComesBackMaximizedOverItsNormalRectangle) {
  TfrmMain& form = CreateShown();
  form.setGeometry(60, 70, 700, 300);
  form.showMaximized();
  ASSERT_TRUE(form.isMaximized());
  Destroy();
  EXPECT_EQ(Value("PlaceShowCmd"), "3");
  EXPECT_EQ(Value("PlaceNormalPos.Left"), "60");
  EXPECT_EQ(Value("PlaceNormalPos.Top"), "70");
  EXPECT_EQ(Value("PlaceNormalPos.Right"), "760");
  EXPECT_EQ(Value("PlaceNormalPos.Bottom"), "370");

  TfrmMain& again = CreateShown();
  EXPECT_TRUE(again.isMaximized());
  EXPECT_EQ(again.normalGeometry(), QRect(60, 70, 700, 300));
  again.showNormal();
  EXPECT_EQ(again.geometry(), QRect(60, 70, 700, 300));
}

TEST_F(PlacementTest, WithoutASectionTheWindowStaysWhereTheFormPutsIt) {
  TfrmMain& form = CreateShown();
  EXPECT_EQ(form.frameGeometry().topLeft(), Available().topLeft());
  EXPECT_EQ(form.size(), QSize(800, 427 + form.menuBar()->height()));
  // No size changed, yet the first appearance has laid the line view out.
  EXPECT_GT(gDrawParameter->LineHeight, 0);
}

TEST_F(PlacementTest, MissingAndUnreadableKeysKeepTheWindowsValueForThatFieldAlone) {
  const QRect formPlace = FormPlace();
  WriteSection("PlaceNormalPos.Left=50\nPlaceNormalPos.Top=60\nPlaceNormalPos.Right=abc\n");
  TfrmMain& form = CreateShown();
  // The right and bottom edges stay where they were; the form's window is as wide as the
  // screen here, so its frame's right border is then moved back onto the screen.
  const QRect kept(QPoint(50, 60), formPlace.bottomRight());
  EXPECT_EQ(form.size(), kept.size());
  EXPECT_EQ(form.geometry().top(), kept.top());
  EXPECT_EQ(form.frameGeometry().right(), Available().right());
}

TEST_F(PlacementTest, TheMinimizedAndMaximizedPositionsAreWrittenAsRead) {
  WriteSection(
      "PlaceMinPos.X=-32000\nPlaceMinPos.Y=-32000\nPlaceMaxPos.X=-4\nPlaceMaxPos.Y=-8\n"
      "PlaceNormalPos.Left=10\nPlaceNormalPos.Top=20\nPlaceNormalPos.Right=610\n"
      "PlaceNormalPos.Bottom=420\n");
  CreateShown();
  Destroy();
  EXPECT_EQ(Value("PlaceMinPos.X"), "-32000");
  EXPECT_EQ(Value("PlaceMinPos.Y"), "-32000");
  EXPECT_EQ(Value("PlaceMaxPos.X"), "-4");
  EXPECT_EQ(Value("PlaceMaxPos.Y"), "-8");
}

TEST_F(PlacementTest, AMinimizedPlacementComesBackMinimizedAndRestoresAsItsFlagSays) {
  WriteSection(
      "PlaceShowCmd=2\nPlaceNormalPos.Left=10\nPlaceNormalPos.Top=20\n"
      "PlaceNormalPos.Right=710\nPlaceNormalPos.Bottom=420\n");
  TfrmMain& form = CreateShown();
  EXPECT_TRUE(form.isMinimized());
  EXPECT_FALSE(form.isMaximized());
  EXPECT_EQ(form.normalGeometry(), QRect(10, 20, 700, 400));
  Destroy();
  EXPECT_EQ(Value("PlaceShowCmd"), "2");
  EXPECT_EQ(Value("PlaceFlags"), "0");

  WriteSection("PlaceFlags=2\nPlaceShowCmd=2\n");
  TfrmMain& again = CreateShown();
  EXPECT_TRUE(again.isMinimized());
  EXPECT_TRUE(again.isMaximized());
  Destroy();
  EXPECT_EQ(Value("PlaceShowCmd"), "2");
  EXPECT_EQ(Value("PlaceFlags"), "2");
}

struct StrayCase {
  const char* Keys;
  QRect Expected;  // an empty size stands for the form's own
};

TEST_F(PlacementTest, APlacementOutOfReachIsBroughtBackAndTheWindowIsNeverHidden) {
  const QRect formPlace = FormPlace();
  const QRect area = ClientArea();
  const QSize formSize = formPlace.size().boundedTo(area.size());
  const StrayCase cases[] = {
      // Off every screen: moved just onto the screen, keeping its size.
      {"PlaceNormalPos.Left=50000\nPlaceNormalPos.Top=50000\nPlaceNormalPos.Right=50700\n"
       "PlaceNormalPos.Bottom=50400\n",
       QRect(QPoint(area.right() + 1 - 700, area.bottom() + 1 - 400), QSize(700, 400))},
      {"PlaceNormalPos.Left=-3000\nPlaceNormalPos.Top=10\nPlaceNormalPos.Right=-2300\n"
       "PlaceNormalPos.Bottom=500\n",
       QRect(area.left(), 10, 700, 490)},
      // Inverted and empty rectangles keep the window's size, which goes over the right edge
      // from there and is as wide as the screen.
      {"PlaceNormalPos.Left=300\nPlaceNormalPos.Top=40\nPlaceNormalPos.Right=100\n"
       "PlaceNormalPos.Bottom=40\n",
       QRect(QPoint(std::min(300, area.right() + 1 - formSize.width()), 40), formSize)},
      // The widest edges there are: no overflow, and no window beyond the screen.
      {"PlaceNormalPos.Left=-2147483648\nPlaceNormalPos.Top=0\nPlaceNormalPos.Right=2147483647\n"
       "PlaceNormalPos.Bottom=300\n",
       QRect(area.topLeft(), QSize(area.width(), 300))},
      // Show commands that would hide the window, or name nothing: shown normal.
      {"PlaceShowCmd=0\nPlaceNormalPos.Left=20\nPlaceNormalPos.Top=30\nPlaceNormalPos.Right=720\n"
       "PlaceNormalPos.Bottom=330\n",
       QRect(20, 30, 700, 300)},
      {"PlaceShowCmd=99\nPlaceNormalPos.Left=20\nPlaceNormalPos.Top=30\n"
       "PlaceNormalPos.Right=720\nPlaceNormalPos.Bottom=330\n",
       QRect(20, 30, 700, 300)},
  };
  for (const StrayCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    WriteSection(c.Keys);
    TfrmMain& form = CreateShown();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.geometry(), c.Expected);
    Destroy();
  }
}

TEST_F(PlacementTest, ThePlacementIsWrittenAfterTheOtherSections) {
  CreateShown();
  Destroy();
  const std::string ini = ReadFile("pelidrom.ini");
  const std::size_t placement = ini.find("[TfrmMain]");
  ASSERT_NE(placement, std::string::npos);
  for (const char* section : {"[Main]", "[Vars]", "[Comm]"}) {
    SCOPED_TRACE(section);
    const std::size_t at = ini.find(section);
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(at, placement);
  }
}

TEST_F(PlacementTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAtTheEnd) {
  CreateShown();
  // A folder in the file's place: every section fails, the placement's as well.
  ASSERT_TRUE(QDir(FDir.path()).mkdir("pelidrom.ini"));
  uitest::ModalBoxes boxes;
  Destroy();
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
}

}  // namespace
