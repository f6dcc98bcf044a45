/*
 * Checks the main window's build: the order of its command list, its starting states and sizes,
 * the entries of its tool bars and menus, its icons, its font and its status bar panels. Each test
 * creates a form through the MainWindowTest fixture and compares what Qt reports with fixed
 * expectations. Entries flattens a bar's or menu's actions into a name list, so a whole order is
 * compared in one assertion. Tests that read visibility or geometry use CreateShown, since Qt
 * reports widgets as not visible until their window is shown.
 */
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/StatusBar.h"
#include "support/Contrast.h"
#include "support/DarkPalette.h"
#include "ui/MainWindowFixture.h"
#include "ui/uCommandIcons.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using uitest::MainWindowTest;

// The exact order of the form's ActionList1, 46 names. A command added to or moved in the form
// needs the same change here, or the first test fails.
const std::vector<std::string> kActionList = {
    "ActionNew",
    "ActionOpen",
    "ActionSave",
    "ActionSaveAs",
    "ActionExport",
    "ActionLoadOptions",
    "ActionSaveOptions",
    "ActionExit",
    "ActionStart",
    "ActionStop",
    "ActionLongStart",
    "ActionLongStop",
    "ActionRing",
    "ActionModeLong",
    "ActionCommSetting",
    "ActionHelp",
    "ActionAbout",
    "ActionFind",
    "ActionFindPrev",
    "ActionFindNext",
    "ActionJump",
    "ActionPagePrev",
    "ActionPageNext",
    "ActionPage1st",
    "ActionPageLast",
    "ActionViewModeHeap",
    "ActionViewModeSeparateTarget",
    "ActionViewModeCr",
    "ActionViewModeLf",
    "ActionViewHex",
    "ActionViewDec",
    "ActionViewAscii",
    "ActionViewKanji",
    "ActionViewKanjiBin",
    "ActionViewIdle",
    "ActionViewTime",
    "ActionViewLineState",
    "ActionAutoScroll",
    "ActionViewStayOnTop",
    "ActionViewSetting",
    "ActionPrint",
    "ActionPrintPreview",
    "ActionPrintPreviewEnd",
    "ActionPreviewZoomUp",
    "ActionPreviewZoomDown",
    "ActionPrintSetting",
};

// Object names of a bar's or menu's entries in order, "-" for a separator, "*" for a widget;
// hidden entries are left out when visibleOnly is set.
std::vector<std::string> Entries(const QList<QAction*>& actions, bool visibleOnly) {
  // Separators map to "-", submenus to the submenu's object name, unnamed widget actions to "*",
  // and other actions to their object name.
  std::vector<std::string> r;
  for (QAction* a : actions) {
    // With visibleOnly set, hidden entries such as the recent-file items drop out, so the File
    // menu is compared as the user sees it.
    if (visibleOnly && !a->isVisible())
      continue;
    // A separator with an object name, such as mnHistorySeparator, is reported by that name
    // instead of "-", so it can be found in the list.
    if (a->isSeparator() && a->objectName().isEmpty())
      r.push_back("-");
    else if (a->menu() != nullptr)
      r.push_back(a->menu()->objectName().toStdString());
    else if (a->objectName().isEmpty())
      r.push_back("*");
    else
      r.push_back(a->objectName().toStdString());
  }
  return r;
}

TEST_F(MainWindowTest, TheActionListHoldsTheFortySixCommandsInOrder) {
  TfrmMain& form = Create();
  std::vector<std::string> names;
  for (QAction* a : form.ActionList1)
    names.push_back(a->objectName().toStdString());
  EXPECT_EQ(names, kActionList);
}

TEST_F(MainWindowTest, TheFormStartsWithTheStatesOfTheForm) {
  // Shown, because isVisible on the tool bars, image and scroll bar is only true once the window
  // is on screen.
  TfrmMain& form = CreateShown();
  EXPECT_FALSE(form.ActionStop->isEnabled());
  EXPECT_TRUE(form.ActionStart->isEnabled());
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
  // The print and preview commands start hidden, and their buttons must be hidden with them.
  for (QAction* a : {form.ActionPrint, form.ActionPrintPreviewEnd, form.ActionPreviewZoomUp,
                     form.ActionPreviewZoomDown}) {
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // Hidden in the menu and on the preview tool bar alike.
    QWidget* button =
        a == form.ActionPrintPreviewEnd ? form.BitBtn1 : form.ToolBar2->widgetForAction(a);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden()) << a->objectName().toStdString();
  }
  EXPECT_FALSE(form.ToolBar2->isVisible());
  // The preview end button follows its command like the tool buttons.
  form.ToolBar2->setVisible(true);
  form.ActionPrintPreviewEnd->setVisible(true);
  // Lets the action's change reach the button before its visibility is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.BitBtn1->isVisible());
  form.ActionPrintPreviewEnd->setVisible(false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(form.BitBtn1->isVisible());
  form.ToolBar2->setVisible(false);
  EXPECT_TRUE(form.ToolBar1->isVisible());
  EXPECT_FALSE(form.Image1->isVisible());
  EXPECT_TRUE(form.PaintBox1->isVisible());
  EXPECT_TRUE(form.ScrollBar1->isVisible());
  EXPECT_EQ(form.ScrollBar1->width(), 16);
  EXPECT_EQ(form.ScrollBar1->orientation(), Qt::Vertical);
  EXPECT_EQ(form.ToolBar1->height(), 29);
  EXPECT_EQ(form.edZoom->text(), QStringLiteral("100"));
  EXPECT_EQ(form.edZoom->width(), 31);
  EXPECT_EQ(form.edPage->width(), 56);
  EXPECT_EQ(form.BitBtn1->width(), 156);
  EXPECT_EQ(form.BitBtn1->defaultAction(), form.ActionPrintPreviewEnd);
  EXPECT_EQ(form.ScrollBox1->verticalScrollBar()->singleStep(), 8);
  // No command has a shortcut of its own in the form.
  for (QAction* a : form.ActionList1)
    EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
  // The client area below the menu bar.
  EXPECT_EQ(form.width(), 800);
  // The menu bar's hinted height is subtracted, so 427 is the height of the area below it.
  EXPECT_EQ(form.height() - form.menuBar()->sizeHint().height(), 427);
}

TEST_F(MainWindowTest, TheToolBarsCarryTheirCommandsInOrder) {
  TfrmMain& form = Create();
  const std::vector<std::string> bar1 = {
      "ActionNew",
      "ActionOpen",
      "ActionSave",
      "ActionSaveAs",
      "-",
      "ActionPrintPreview",
      "-",
      "ActionFind",
      "ActionFindPrev",
      "ActionFindNext",
      "-",
      "ActionViewModeHeap",
      "ActionViewModeSeparateTarget",
      "ActionViewModeCr",
      "ActionViewModeLf",
      "-",
      "ActionViewDec",
      "ActionViewHex",
      "ActionViewAscii",
      "ActionViewKanji",
      "ActionViewKanjiBin",
      "ActionViewSetting",
      "-",
      "ActionViewIdle",
      "ActionViewTime",
      "ActionViewLineState",
      "-",
      "ActionCommSetting",
      "-",
      "ActionStart",
      "ActionStop",
  };
  // Hidden entries are kept here (false), since the preview commands on ToolBar2 start hidden but
  // still belong to the bar.
  EXPECT_EQ(Entries(form.ToolBar1->actions(), false), bar1);
  const std::vector<std::string> bar2 = {
      "ActionPrint",
      "ActionPrintSetting",
      "-",
      "ActionPreviewZoomDown",
      "*",
      "*",
      "ActionPreviewZoomUp",
      "-",
      "ActionPage1st",
      "ActionPagePrev",
      "*",
      "ActionPageNext",
      "ActionPageLast",
      "-",
      "*",
  };
  EXPECT_EQ(Entries(form.ToolBar2->actions(), false), bar2);
}

TEST_F(MainWindowTest, TheMenusHoldTheirCommandsAndWithoutRecentFilesTheFileMenuEndsWithExit) {
  TfrmMain& form = Create();
  std::vector<std::string> top;
  for (QAction* a : form.menuBar()->actions())
    top.push_back(a->menu()->objectName().toStdString());
  EXPECT_EQ(top, (std::vector<std::string>{"MenuFile", "MenuFind", "MenuView", "MenuMonitor",
                                           "MenuHelp"}));
  EXPECT_EQ(Entries(form.MenuFile->actions(), true),
            (std::vector<std::string>{"ActionNew", "ActionOpen", "-", "ActionSave", "ActionSaveAs",
                                      "ActionExport", "-", "ActionPrintPreview",
                                      "ActionPrintSetting", "-", "miSettings", "-", "ActionExit"}));
  EXPECT_EQ(Entries(form.miSettings->actions(), true),
            (std::vector<std::string>{"ActionLoadOptions", "ActionSaveOptions"}));
  EXPECT_EQ(Entries(form.MenuFind->actions(), true),
            (std::vector<std::string>{"ActionFind", "ActionFindPrev", "ActionFindNext", "-",
                                      "ActionJump", "-", "ActionPage1st", "ActionPagePrev",
                                      "ActionPageNext", "ActionPageLast"}));
  EXPECT_EQ(Entries(form.MenuView->actions(), true),
            (std::vector<std::string>{"ActionViewModeHeap", "ActionViewModeSeparateTarget",
                                      "ActionViewModeCr", "ActionViewModeLf", "ActionViewDec",
                                      "ActionViewHex", "ActionViewAscii", "ActionViewKanji",
                                      "ActionViewKanjiBin", "-", "ActionViewIdle", "ActionViewTime",
                                      "ActionViewLineState", "-", "ActionAutoScroll",
                                      "ActionViewStayOnTop", "-", "ActionViewSetting"}));
  EXPECT_EQ(Entries(form.MenuMonitor->actions(), true),
            (std::vector<std::string>{"ActionStart", "ActionStop", "-", "ActionRing",
                                      "ActionModeLong", "-", "ActionCommSetting"}));
  EXPECT_EQ(Entries(form.MenuHelp->actions(), true),
            (std::vector<std::string>{"ActionHelp", "-", "ActionAbout"}));
  // The hidden separator and the five recent-file items, numbered by their tag.
  const std::vector<std::string> all = Entries(form.MenuFile->actions(), false);
  // With hidden entries included, the last six File menu entries are the history separator and the
  // five recent-file items.
  const std::vector<std::string> tail(all.end() - 6, all.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"mnHistorySeparator", "mnHistory0", "mnHistory1",
                                            "mnHistory2", "mnHistory3", "mnHistory4"}));
  QAction* history[] = {form.mnHistory0, form.mnHistory1, form.mnHistory2, form.mnHistory3,
                        form.mnHistory4};
  // Each history item's data holds its index, 0 to 4, which tells the items apart.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(history[i]->data().toInt(), i);
}

TEST_F(MainWindowTest, EveryCommandHasAnIconOfItsOwn) {
  TfrmMain& form = Create();
  std::set<std::string> seen;
  for (QAction* a : form.ActionList1) {
    ASSERT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    // Converting to ARGB32 gives every icon the same byte layout, so raw bytes can be compared.
    const QImage image = a->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(16, 16));
    // The whole pixel buffer is the set key; a second icon with identical pixels makes insert
    // return false.
    const std::string bytes(reinterpret_cast<const char*>(image.constBits()),
                            static_cast<std::size_t>(image.sizeInBytes()));
    EXPECT_TRUE(seen.insert(bytes).second)
        << a->objectName().toStdString() << " looks like another";
  }
  // An unknown command name gives a null icon.
  EXPECT_TRUE(uCommandIcons::CommandIcon("NoSuchAction").isNull());
}

// On a dark window ground each icon, enabled and disabled, at both sizes the tool bars and
// menus take, stands out by a legible contour: next to nothing of it blends into the ground.
TEST_F(MainWindowTest, EveryIconReadsOnADarkWindowGroundEnabledAndDisabled) {
  TfrmMain& form = Create();
  // The ground colour is read after the dark palette object is built, so it is the window colour
  // in effect while the palette is set.
  const test_support::DarkPalette dark;
  const QColor ground = QApplication::palette().color(QPalette::Window);
  for (QAction* a : form.ActionList1) {
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      for (const int size : {16, 32}) {
        // The icon with a margin of ground, where the measure starts.
        QImage shown(size + 4, size + 4, QImage::Format_RGB32);
        shown.fill(ground);
        QPainter painter(&shown);
        painter.drawPixmap(2, 2, a->icon().pixmap(size, size, mode));
        painter.end();
        const test_support::InkOnGround ink =
            test_support::MeasureInk(shown, shown.rect(), ground.rgb());
        // At most 30 percent of the ink pixels may blend into the ground.
        EXPECT_LE(ink.BlendedShare(), 0.3)
            << a->objectName().toStdString() << " mode " << mode << " at " << size << ": "
            << ink.Blended << " of " << ink.Ink << " blend into the ground";
        // At least one eighth of the icon area must be strong ink: 32 pixels at size 16, 128
        // pixels at size 32.
        EXPECT_GE(ink.Strong, size * size / 8) << a->objectName().toStdString();
      }
    }
  }
}

TEST_F(MainWindowTest, TheWindowAndItsMenusUseTheTwelvePixelFormFont) {
  TfrmMain& form = Create();
  // Cast to QWidget so the braced list has a single element type.
  for (QWidget* w : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.MenuFile),
                     static_cast<QWidget*>(form.miSettings), static_cast<QWidget*>(form.ToolBar1),
                     static_cast<QWidget*>(form.StatusBar1)}) {
    EXPECT_EQ(w->font().pixelSize(), 12) << w->objectName().toStdString();
    // The menu, tool bar and status bar are checked as well as the form, so each must carry the
    // twelve-pixel form font itself.
    EXPECT_EQ(w->font().family(), QStringLiteral("IPAPGothic")) << w->objectName().toStdString();
  }
}

TEST_F(MainWindowTest, TheStatusBarHasFourPanelsAtLeastAsWideAsDesignedTheLastTakingTheRest) {
  TfrmMain& form = CreateShown();
  ASSERT_EQ(form.StatusBar1->PanelCount(), 4);
  // The designed minimum widths, in pixels, of the four panels from left to right.
  const int widths[] = {300, 100, 100, 100};
  const QList<QLabel*> labels = form.StatusBar1->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 4);
  // 300 is narrower than the four minimums together (600), so the panels are checked against both
  // wide and cramped windows.
  for (const int windowWidth : {800, 1200, 300}) {
    SCOPED_TRACE(windowWidth);
    form.resize(windowWidth, 427);
    // Delivers the posted layout requests, so the labels hold their new geometry before they are
    // measured.
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 4; ++i)
      EXPECT_GE(labels[i]->width(), widths[i]) << i;
    // The panels follow each other and the last one reaches the size grip, whose room the bar
    // keeps at its right end.
    for (int i = 1; i < 4; ++i)
      EXPECT_GT(labels[i]->x(), labels[i - 1]->geometry().right());
    // The space left between the last panel's right edge and the bar's right end, where the size
    // grip sits.
    const int room = form.StatusBar1->width() - labels[3]->geometry().right();
    // Checked only when the bar is wide enough for the last panel to stretch; at 300 the panels
    // overflow, and the room cannot be bounded.
    if (form.StatusBar1->width() > labels[3]->x() + labels[3]->minimumWidth()) {
      EXPECT_LT(room, 30);
    }
  }
}

}  // namespace
