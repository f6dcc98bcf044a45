/*
 * Checks how the main window presents itself and moves through its content: the four status bar
 * panels in English and Japanese, the check marks of the view commands, the title, the nested wait
 * cursor, auto-scroll, the stay-on-top flag, the help command, and scrolling by wheel, keys and
 * scroll bar in the line view, the print preview and the ring view. Most tests set gGlobalVars
 * fields directly and then call the window's update or handler methods, so they check the window's
 * reaction to a setting rather than the dialogs that change it. Wheel events are built by hand and
 * delivered synchronously, so each result can be read right after the call. The preview tests put
 * the window into its preview layout by hand and set the display mode back in their tear-down.
 */
#include "analysis/uLogAnalyzer.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/StatusBar.h"
#include "settings/uGlobalVars.h"
#include "support/TextRoom.h"
#include "ui/MainWindowFixture.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

using uitest::MainWindowTest;

// Sends a wheel event at (5, 5) in the target's coordinates with an empty pixel delta and only an
// angle delta; 120 is one standard notch and a positive value scrolls up. sendEvent delivers it at
// once.
void Wheel(QWidget* target, int delta) {
  const QPointF pos(5, 5);
  QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

// One view style with the panel text expected in each language.
struct PanelCase {
  TViewStyle Style;
  const char* English;
  const char* Japanese;
};

// Parameterized on the language: false runs in English and true in Japanese, as the instantiation
// below names them.
class StatusPanelTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StatusPanelTest, ThePanelsShowWhatTheirOperationsWrite) {
  const bool japanese = GetParam();
  // Set before the window is created, so its first showing picks the language.
  SetJapanese(japanese);
  TfrmMain& form = CreateShown();
  // Filled again by the first showing, in the chosen language.
  EXPECT_EQ(form.StatusBar1->PanelText(1),
            QString::fromUtf8(japanese ? "16進表示" : "Hexadecimal"));
  EXPECT_EQ(form.StatusBar1->PanelText(2), QString::fromUtf8(japanese ? "停止" : "Stop"));
  // Panel 0, the message panel, starts empty.
  EXPECT_TRUE(form.StatusBar1->PanelText(0).isEmpty());

  // The last case casts 9 to a style, which must give the same panel text as KanjiBin.
  const PanelCase cases[] = {
      {TViewStyle::Hex, "Hexadecimal", "16進表示"},
      {TViewStyle::Dec, "Decimal", "10進表示"},
      {TViewStyle::Ascii, "Ascii", "ASCII表示"},
      {TViewStyle::Kanji, "SJIS", "SJIS表示"},
      {TViewStyle::KanjiBin, "SJIS+Hexadecimal", "SJIS+16進表示"},
      {static_cast<TViewStyle>(9), "SJIS+Hexadecimal", "SJIS+16進表示"},
  };
  for (const PanelCase& c : cases) {
    gGlobalVars->ViewStyle = c.Style;
    form.UpdateStatusViewStyle();
    EXPECT_EQ(form.StatusBar1->PanelText(1), QString::fromUtf8(japanese ? c.Japanese : c.English));
  }
  // SetStatusMessage writes panel 0 and SetStatusCommParam panel 3, each text exactly as given.
  form.SetStatusMessage("Find Down Find=[ 41 ] not found");
  EXPECT_EQ(form.StatusBar1->PanelText(0), QStringLiteral("Find Down Find=[ 41 ] not found"));
  form.SetStatusCommParam("115200-8-O-1.5");
  EXPECT_EQ(form.StatusBar1->PanelText(3), QStringLiteral("115200-8-O-1.5"));
}

// Each panel holds the longest text it can show in either language, whichever was chosen,
// measured in its own font against the room between its frame and indent.
TEST_P(StatusPanelTest, EveryPanelTextShowsWhole) {
  SetJapanese(GetParam());
  TfrmMain& form = CreateShown();
  // The labels are taken in findChildren order and indexed as panels 0 to 3, so exactly four must
  // exist.
  const QList<QLabel*> labels = form.StatusBar1->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 4);
  struct Panel {
    int Index;
    std::vector<const char*> Texts;
  } const panels[] = {
      {0,
       {"not found", "見つかりませんでした", "Find Down Find=[ PE FE ]", "Find Up Words=[]",
        "下検索 検索=[  PE FE ]", "上検索 検索語=[]"}},
      {1,
       {"Hexadecimal", "Decimal", "Ascii", "SJIS", "SJIS+Hexadecimal", "16進表示", "10進表示",
        "ASCII表示", "SJIS表示", "SJIS+16進表示"}},
      {2, {"Active", "Stop", "動作中", "停止"}},
      {3, {"9600-8-N-1", "115200-8-O-1.5", "1048575-8-O-1.5", "CUSTOM-8-E-1.5", "CUSTOM-7-N-2"}},
  };
  for (const Panel& panel : panels) {
    const QLabel& label = *labels[panel.Index];
    for (const char* text : panel.Texts) {
      const QString shown = QString::fromUtf8(text);
      // LabelTextRoom gives the width left for text; the streamed panel index and text name the
      // failing case.
      EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), test_support::LabelTextRoom(label))
          << "panel " << panel.Index << ": " << text;
    }
  }
  // What the operations write, in the chosen language.
  for (const TViewStyle style : {TViewStyle::Hex, TViewStyle::Dec, TViewStyle::Ascii,
                                 TViewStyle::Kanji, TViewStyle::KanjiBin}) {
    // A second pass over the texts UpdateStatusViewStyle actually writes, so a text that differs
    // from the list above is measured too.
    gGlobalVars->ViewStyle = style;
    form.UpdateStatusViewStyle();
    const QLabel& label = *labels[1];
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()),
              test_support::LabelTextRoom(label))
        << label.text().toStdString();
  }
}

// Names the two instances English and Japanese instead of by index in the test output.
INSTANTIATE_TEST_SUITE_P(BothLanguages, StatusPanelTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Japanese" : "English");
                         });

TEST_F(MainWindowTest, TheViewChecksFollowTheSettings) {
  // Created without showing it, since only the checked states of the actions are read.
  TfrmMain& form = Create();
  // With these cast values no mode action ends up checked and, among the style actions, only
  // KanjiBin, as in the status text case with 9.
  gGlobalVars->ViewMode = static_cast<TViewMode>(7);
  gGlobalVars->ViewStyle = static_cast<TViewStyle>(9);
  gGlobalVars->VisibleTime = true;
  gGlobalVars->VisibleLineState = true;
  // Only UpdateViewActions runs; no action is triggered, so the checks come from gGlobalVars
  // alone.
  form.UpdateViewActions();
  for (QAction* a :
       {form.ActionViewModeHeap, form.ActionViewModeSeparateTarget, form.ActionViewModeCr,
        form.ActionViewModeLf, form.ActionViewHex, form.ActionViewDec, form.ActionViewAscii,
        form.ActionViewKanji, form.ActionViewIdle})
    EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
  EXPECT_TRUE(form.ActionViewKanjiBin->isChecked());
  EXPECT_TRUE(form.ActionViewTime->isChecked());
  EXPECT_TRUE(form.ActionViewLineState->isChecked());
}

TEST_F(MainWindowTest, TheFileTitleNamesTheCurrentFile) {
  TfrmMain& form = CreateShown();
  form.SetFileTitle("/data/capture.pbin");
  EXPECT_EQ(form.windowTitle(), QStringLiteral("/data/capture.pbin - Pelidrom"));
  EXPECT_EQ(gCurrentFileName, "/data/capture.pbin");
  form.SetFileTitle("");
  EXPECT_EQ(form.windowTitle(), QStringLiteral("(no title) - Pelidrom"));
  EXPECT_TRUE(gCurrentFileName.empty());
}

TEST_F(MainWindowTest, WaitsNestAndTheCursorFromBeforeComesBack) {
  TfrmMain& form = Create();
  // A cursor of the test's own goes first, so the test can see that nested waits restore it
  // instead of clearing every override.
  QGuiApplication::setOverrideCursor(Qt::CrossCursor);
  form.BeginWait();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  form.BeginWait();
  // The inner EndWait leaves the wait cursor because one BeginWait is still open.
  form.EndWait();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  form.EndWait();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  // The test removes its own override last; none may remain afterwards, so BeginWait and EndWait
  // were balanced.
  QGuiApplication::restoreOverrideCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, TheAutoScrollCommandOnlyEverSwitchesItOn) {
  TfrmMain& form = Create();
  // Triggering never unchecks it; only AutoScrollOff does, and a later trigger checks it again.
  form.ActionAutoScroll->trigger();
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
  form.AutoScrollOff();
  EXPECT_FALSE(form.ActionAutoScroll->isChecked());
  form.ActionAutoScroll->trigger();
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
}

TEST_F(MainWindowTest, TheStayOnTopCommandFlipsTheWindowBand) {
  TfrmMain& form = CreateShown();
  // Changing window flags hides a widget in Qt, so each switch is also checked to leave the window
  // visible.
  form.ActionViewStayOnTop->trigger();
  EXPECT_TRUE(form.ActionViewStayOnTop->isChecked());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.isVisible());
  form.ActionViewStayOnTop->trigger();
  EXPECT_FALSE(form.ActionViewStayOnTop->isChecked());
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.isVisible());
  Destroy();
  // The setting is written on Destroy; after switching on and then off it is stored as 0.
  EXPECT_NE(ReadFile("pelidrom.ini").find("StayOnTop=0"), std::string::npos);
}

// Enough full lines that the scroll bar runs well past 10, whatever the window's height.
void FeedLines() {
  // Feeds 200 times 16 bytes, each the low seven bits of its index.
  for (std::uint32_t i = 0; i < 200 * 16; ++i)
    gLogAnalyzer->AddData(i & 0x7F);
}

TEST_F(MainWindowTest, InTheLineViewEachWheelEventScrollsOneLineAndEndsAutoScroll) {
  TfrmMain& form = CreateShown();
  FeedLines();
  // Auto-scroll goes off before the tick, so the tick does not move the view to the last page.
  form.AutoScrollOff();
  // Called directly so the fed data is laid out and the scroll bar gets its range.
  form.Timer1Timer();
  const int max = form.ScrollBar1->maximum();
  ASSERT_GT(max, 10);
  form.ScrollBar1->setValue(5);
  // One notch up moves from 5 to 4, and the drawing manager's top line follows the bar.
  Wheel(form.PaintBox1, 120);
  EXPECT_EQ(form.ScrollBar1->value(), 4);
  EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), 4);
  EXPECT_FALSE(form.ActionAutoScroll->isChecked());
  form.AutoScrollOn();
  // A delta of 1, far below one notch, still moves a whole line, from 4 to 3, and the wheel
  // switches auto-scroll off again.
  Wheel(form.PaintBox1, 1);
  EXPECT_EQ(form.ScrollBar1->value(), 3);
  EXPECT_FALSE(form.ActionAutoScroll->isChecked());
  // Six notches down on the scroll bar itself move only one line, from 3 to 4: each event moves
  // one line whatever its size.
  Wheel(form.ScrollBar1, -720);
  EXPECT_EQ(form.ScrollBar1->value(), 4);
  EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), 4);
  form.ScrollBar1->setValue(max);
  form.AutoScrollOn();
  // At the maximum a downward wheel stays put but still ends auto-scroll.
  Wheel(form.PaintBox1, -120);
  EXPECT_EQ(form.ScrollBar1->value(), max);
  EXPECT_FALSE(form.ActionAutoScroll->isChecked());
  form.ScrollBar1->setValue(0);
  // At 0 an upward wheel stays at 0.
  Wheel(form.PaintBox1, 120);
  EXPECT_EQ(form.ScrollBar1->value(), 0);
}

TEST_F(MainWindowTest, MovingTheScrollBarEndsAutoScroll) {
  TfrmMain& form = CreateShown();
  FeedLines();
  // Auto-scroll shows the last page.
  form.Timer1Timer();
  const int max = form.ScrollBar1->maximum();
  ASSERT_GT(max, 10);
  ASSERT_EQ(gDrawingManager->GetScreen().GetTopLine(), max);
  // One step up from the end unchecks auto-scroll both in the action and in the drawing manager.
  form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_FALSE(form.ActionAutoScroll->isChecked());
  EXPECT_FALSE(gDrawingManager->GetAutoScroll());
  EXPECT_EQ(form.ScrollBar1->value(), max - 1);
  EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), max - 1);
  // The next tick does not take the view back to the end.
  form.Timer1Timer();
  EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), max - 1);
  // A page step moves by the screen's lines per page, so the top line goes from max - 1 to max - 1
  // - page.
  form.ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepSub);
  const int page = gDrawingManager->GetScreen().GetLinesPerPage();
  EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), max - 1 - page);
  form.ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // A single step down adds one: max - 1 - page + 1 = max - page.
  EXPECT_EQ(form.ScrollBar1->value(), max - page);
  EXPECT_EQ(gDrawingManager->GetScreen().GetTopLine(), max - page);
}

class PreviewNavigationTest : public MainWindowTest {
 protected:
  // Sets up the preview layout by hand: print mode, the line view hidden, a 2000 by 3000 image
  // shown in the scroll box with its content held slightly larger, then events processed so the
  // scroll bars get their ranges.
  TfrmMain& ShowPreview() {
    TfrmMain& form = CreateShown();
    // What the preview command will do: the preview image in place of the line view.
    gGlobalVars->DispMode = TDispMode::Print;
    form.PaintBox1->setVisible(false);
    form.ScrollBar1->setVisible(false);
    form.Image1->setPixmap(QPixmap(2000, 3000));
    form.Image1->adjustSize();
    form.Image1->setVisible(true);
    form.ScrollBox1->widget()->setMinimumSize(2010, 3010);
    QCoreApplication::processEvents();
    return form;
  }
  // DispMode is reset before the base tear-down runs; the null check skips the reset when no
  // globals exist.
  void TearDown() override {
    if (gGlobalVars != nullptr)
      gGlobalVars->DispMode = TDispMode::Normal;
    MainWindowTest::TearDown();
  }
};

TEST_F(PreviewNavigationTest, TheWheelMovesTheImageByItsDelta) {
  TfrmMain& form = ShowPreview();
  QScrollBar* v = form.ScrollBox1->verticalScrollBar();
  ASSERT_GT(v->maximum(), 1000);
  Wheel(form.ScrollBox1->viewport(), -120);
  // The image moves by the delta in pixels rather than by notches: -120 brings the bar to 120,
  // then +40 back to 80.
  EXPECT_EQ(v->value(), 120);
  Wheel(form.ScrollBox1->viewport(), 40);
  EXPECT_EQ(v->value(), 80);
  // The line view is not touched.
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
}

TEST_F(PreviewNavigationTest, TheKeysMoveTheImage) {
  TfrmMain& form = ShowPreview();
  QScrollBar* v = form.ScrollBox1->verticalScrollBar();
  QScrollBar* h = form.ScrollBox1->horizontalScrollBar();
  // FormKeyUp is called directly with each key; End and Home go to the two ends of the vertical
  // bar.
  form.FormKeyUp(Qt::Key_End);
  EXPECT_EQ(v->value(), v->maximum());
  form.FormKeyUp(Qt::Key_Home);
  EXPECT_EQ(v->value(), 0);
  form.FormKeyUp(Qt::Key_PageDown);
  // PageDown moves by the scroll box's height; Up and Down move 8 pixels, and Left and Right 8
  // each on the horizontal bar.
  EXPECT_EQ(v->value(), form.ScrollBox1->height());
  form.FormKeyUp(Qt::Key_Up);
  EXPECT_EQ(v->value(), form.ScrollBox1->height() - 8);
  // PageUp from height - 8 would go below zero and stops at 0.
  form.FormKeyUp(Qt::Key_PageUp);
  EXPECT_EQ(v->value(), 0);
  form.FormKeyUp(Qt::Key_Down);
  EXPECT_EQ(v->value(), 8);
  form.FormKeyUp(Qt::Key_Right);
  form.FormKeyUp(Qt::Key_Right);
  EXPECT_EQ(h->value(), 16);
  form.FormKeyUp(Qt::Key_Left);
  EXPECT_EQ(h->value(), 8);
  // A key with no binding leaves the image where it was.
  form.FormKeyUp(Qt::Key_A);
  EXPECT_EQ(v->value(), 8);
  // A key released while no control has the focus reaches the form.
  QTest::keyRelease(&form, Qt::Key_Home);
  EXPECT_EQ(v->value(), 0);
}

TEST_F(MainWindowTest, InTheRingViewTheWheelAndTheKeysDoNothing) {
  TfrmMain& form = CreateShown();
  // Set directly and set back at the end, since this fixture does not reset the display mode.
  gGlobalVars->DispMode = TDispMode::Ring;
  form.ScrollBar1->setRange(0, 10);
  form.ScrollBar1->setValue(5);
  // Neither the wheel nor Home moves the bar from 5, and auto-scroll stays on.
  Wheel(form.PaintBox1, 120);
  form.FormKeyUp(Qt::Key_Home);
  EXPECT_EQ(form.ScrollBar1->value(), 5);
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
  gGlobalVars->DispMode = TDispMode::Normal;
}

// Takes the help command's request to open a file instead of the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Keeps the last URL passed to Open.
  QUrl Url;
 public slots:
  // A slot, so that QDesktopServices can invoke it by name.
  void Open(const QUrl& url) { Url = url; }
};

TEST_F(MainWindowTest, TheHelpCommandOpensTheHelpPageBesideTheExecutable) {
  TfrmMain& form = Create();
  // The help page path is the fixture's directory plus help/mon_help.html.
  EXPECT_EQ(uMain::GetHelpFileName(), Dir() + "help/mon_help.html");
  UrlCatcher catcher;
  // The file scheme is routed to the catcher and the handler removed straight after, so no real
  // viewer opens and later tests are not affected.
  QDesktopServices::setUrlHandler("file", &catcher, "Open");
  form.ActionHelp->trigger();
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(catcher.Url, QUrl::fromLocalFile(QString::fromStdString(Dir() + "help/mon_help.html")));
}

// The menu bar has taken the keyboard (Alt, or Escape out of a menu), then another window takes
// it from the main window and gives it back, as a dialog does. Returns the widget with the focus.
QWidget* FocusAfterAnotherWindow(TfrmMain& form) {
  // Each qWaitForWindowActive returns false on timeout; the helper then returns nullptr, which
  // fails the comparison in the caller.
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form))
    return nullptr;
  form.menuBar()->setFocus(Qt::MenuBarFocusReason);
  // A plain top-level widget is enough to take activation away from the form.
  QWidget other;
  other.show();
  other.activateWindow();
  if (!QTest::qWaitForWindowActive(&other))
    return nullptr;
  other.hide();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form))
    return nullptr;
  // The widget holding the focus after reactivation is what the tests compare.
  return QApplication::focusWidget();
}

TEST_F(MainWindowTest, TheLineViewGetsTheKeysBackWhenTheWindowIsActiveAgain) {
  TfrmMain& form = CreateShown();
  // In the line view the scroll bar must have the focus back instead of the menu bar.
  EXPECT_EQ(FocusAfterAnotherWindow(form), form.ScrollBar1);
}

TEST_F(PreviewNavigationTest, ThePreviewGetsTheKeysBackWhenTheWindowIsActiveAgain) {
  // In the preview the form itself must get the focus back, not the menu bar.
  TfrmMain& form = ShowPreview();
  // The form's own key event moves the image.
  EXPECT_EQ(FocusAfterAnotherWindow(form), &form);
}

}  // namespace

#include "uMainNavigation_test.moc"
