/*
 * Tests that the main window's view commands (mode, format, and the idle, time and line-state
 * switches) drive the global settings, the menu checks, the status bar's second panel, the line
 * split, the draw metrics and the ring view. The fixture shows the form and feeds characters so
 * there are lines to split and draw. Each test then triggers QActions and reads the results back
 * through the globals gGlobalVars, gLineItemAnaHolder, gDrawParameter and gRingView. Case tables
 * name actions as pointers to TfrmMain members, which are applied to the shown form.
 */
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uRingView.h"
#include "capture/uPeliData.h"
#include "drawing/uDrawParameter.h"
#include "platform/widgets/StatusBar.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"
#include "views/uDrawingManager.h"

#include <QAction>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using uitest::MainWindowTest;

class ViewCommandTest : public MainWindowTest {
 protected:
  // At 16 columns these characters give 3 lines, which the resplit test asserts before it changes
  // anything.
  TfrmMain& ShowWithWords() {
    TfrmMain& form = CreateShown();
    // 32 sent characters: two full lines of 16 and the empty line being filled.
    for (int i = 0; i < 32; ++i)
      gLogAnalyzer->AddData('A');
    return form;
  }

  [[nodiscard]] static int Lines() { return gLineItemAnaHolder->GetCount(); }

  // Check states come back in the order of the given actions, so they can be compared with a
  // vector of expected flags.
  [[nodiscard]] static std::vector<bool> Checks(const std::vector<QAction*>& actions) {
    std::vector<bool> checks;
    for (const QAction* a : actions)
      checks.push_back(a->isChecked());
    return checks;
  }
};

// One step of the table: the action to trigger, plus the mode, style and second status panel text
// expected after it.
struct SwitchCase {
  QAction* TfrmMain::*Action;
  TViewMode Mode;
  TViewStyle Style;
  const char* Panel;
};

TEST_F(ViewCommandTest, EachModeAndFormatCommandSetsItsSettingItsCheckAndThePanel) {
  TfrmMain& form = ShowWithWords();
  const std::vector<QAction*> modes = {form.ActionViewModeHeap, form.ActionViewModeSeparateTarget,
                                       form.ActionViewModeCr, form.ActionViewModeLf};
  const std::vector<QAction*> styles = {form.ActionViewHex, form.ActionViewDec,
                                        form.ActionViewAscii, form.ActionViewKanji,
                                        form.ActionViewKanjiBin};
  const SwitchCase cases[] = {
      {&TfrmMain::ActionViewModeSeparateTarget, TViewMode::SeparateTarget, TViewStyle::Hex,
       "Hexadecimal"},
      {&TfrmMain::ActionViewModeCr, TViewMode::Cr, TViewStyle::Hex, "Hexadecimal"},
      // Chosen again while in force: the check stays.
      {&TfrmMain::ActionViewModeCr, TViewMode::Cr, TViewStyle::Hex, "Hexadecimal"},
      {&TfrmMain::ActionViewModeLf, TViewMode::Lf, TViewStyle::Hex, "Hexadecimal"},
      {&TfrmMain::ActionViewModeHeap, TViewMode::Heap, TViewStyle::Hex, "Hexadecimal"},
      {&TfrmMain::ActionViewDec, TViewMode::Heap, TViewStyle::Dec, "Decimal"},
      {&TfrmMain::ActionViewAscii, TViewMode::Heap, TViewStyle::Ascii, "Ascii"},
      {&TfrmMain::ActionViewKanji, TViewMode::Heap, TViewStyle::Kanji, "SJIS"},
      {&TfrmMain::ActionViewKanjiBin, TViewMode::Heap, TViewStyle::KanjiBin, "SJIS+Hexadecimal"},
      {&TfrmMain::ActionViewKanjiBin, TViewMode::Heap, TViewStyle::KanjiBin, "SJIS+Hexadecimal"},
      {&TfrmMain::ActionViewHex, TViewMode::Heap, TViewStyle::Hex, "Hexadecimal"},
  };
  for (const SwitchCase& c : cases) {
    QAction* action = form.*c.Action;
    SCOPED_TRACE(action->objectName().toStdString());
    action->trigger();
    EXPECT_EQ(gGlobalVars->ViewMode.load(), c.Mode);
    EXPECT_EQ(gGlobalVars->ViewStyle.load(), c.Style);
    std::vector<bool> modeChecks(4, false);
    // The expected checks are indexed by the enum's integer value, so the enum order must match
    // the `modes` and `styles` vectors. For example, Cr is index 2, giving {false, false, true,
    // false}.
    modeChecks[static_cast<std::size_t>(c.Mode)] = true;
    EXPECT_EQ(Checks(modes), modeChecks);
    std::vector<bool> styleChecks(5, false);
    styleChecks[static_cast<std::size_t>(c.Style)] = true;
    EXPECT_EQ(Checks(styles), styleChecks);
    EXPECT_EQ(form.StatusBar1->PanelText(1), QString::fromUtf8(c.Panel));
  }
}

TEST_F(ViewCommandTest, TheSwitchesFlipTheirSettingAndCheckEachTimeAndLeaveTheFormat) {
  TfrmMain& form = ShowWithWords();
  // Each trigger toggles its setting, and the expected sequence on, off, on holds only if all
  // three switches start off. The Hex format and Heap mode must stay checked throughout.
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    form.ActionViewIdle->trigger();
    EXPECT_EQ(gGlobalVars->VisibleIdle.load(), on);
    EXPECT_EQ(form.ActionViewIdle->isChecked(), on);
    form.ActionViewTime->trigger();
    EXPECT_EQ(gGlobalVars->VisibleTime.load(), on);
    EXPECT_EQ(form.ActionViewTime->isChecked(), on);
    form.ActionViewLineState->trigger();
    EXPECT_EQ(gGlobalVars->VisibleLineState, on);
    EXPECT_EQ(form.ActionViewLineState->isChecked(), on);
    EXPECT_TRUE(form.ActionViewHex->isChecked());
    EXPECT_TRUE(form.ActionViewModeHeap->isChecked());
    EXPECT_EQ(form.StatusBar1->PanelText(1), QStringLiteral("Hexadecimal"));
  }
}

struct ResplitCase {
  QAction* TfrmMain::*Action;
  bool Resplits;
};

TEST_F(ViewCommandTest, OnlyTheModeChangesAndTheIdleAndTimeSwitchesSplitTheLinesAgain) {
  TfrmMain& form = ShowWithWords();
  ASSERT_EQ(Lines(), 3);
  const ResplitCase cases[] = {
      {&TfrmMain::ActionViewHex, false},
      {&TfrmMain::ActionViewDec, false},
      {&TfrmMain::ActionViewAscii, false},
      {&TfrmMain::ActionViewKanji, false},
      {&TfrmMain::ActionViewKanjiBin, false},
      {&TfrmMain::ActionViewLineState, false},
      // The mode in force: nothing to split again.
      {&TfrmMain::ActionViewModeHeap, false},
      {&TfrmMain::ActionViewModeSeparateTarget, true},
      {&TfrmMain::ActionViewModeCr, true},
      {&TfrmMain::ActionViewModeLf, true},
      {&TfrmMain::ActionViewIdle, true},
      {&TfrmMain::ActionViewTime, true},
  };
  for (const ResplitCase& c : cases) {
    QAction* action = form.*c.Action;
    SCOPED_TRACE(action->objectName().toStdString());
    // Every case restores Heap mode, both switches off and 16 columns, then reanalyzes, so no case
    // inherits a split from the one before.
    gGlobalVars->ViewMode = TViewMode::Heap;
    gGlobalVars->VisibleIdle = false;
    gGlobalVars->VisibleTime = false;
    gGlobalVars->NumOfCol = 16;
    gDrawingManager->Reanalyze();
    ASSERT_EQ(Lines(), 3);
    // Changed behind the commands' back, so that only a new split shows it: 8 lines of 4.
    gGlobalVars->NumOfCol = 4;
    action->trigger();
    // A new split at 4 columns cuts the 32 characters into 8 full lines plus the empty one being
    // filled, giving 9. Without a new split the count stays at 3.
    EXPECT_EQ(Lines(), c.Resplits ? 9 : 3);
  }
}

TEST_F(ViewCommandTest, AFormatCommandRedrawsTheVisibleLinesWithoutSplittingThem) {
  TfrmMain& form = ShowWithWords();
  form.Timer1Timer();
  ASSERT_TRUE(gLineItemAnaHolder->GetItem(0)->Complete);
  const std::int32_t width = gDrawParameter->CellWidth;
  form.ActionViewKanjiBin->trigger();
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(0)->Complete);
  EXPECT_NE(gDrawParameter->CellWidth, width);
  form.Timer1Timer();
  EXPECT_TRUE(gLineItemAnaHolder->GetItem(0)->Complete);
  // Chosen again while in force, the format still redraws.
  form.ActionViewKanjiBin->trigger();
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(0)->Complete);
}

TEST_F(ViewCommandTest, TheLineStateSwitchLaysTheViewOutForItsSignalRows) {
  TfrmMain& form = ShowWithWords();
  form.Timer1Timer();
  const std::int32_t plain = gDrawParameter->LineHeight;
  // Turning the switch on makes lines taller and marks them for redraw. Turning it off again must
  // restore the exact plain height.
  form.ActionViewLineState->trigger();
  // Four signal rows (RS, CS, DR, ER) below the two text rows.
  EXPECT_GT(gDrawParameter->LineHeight, plain);
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(0)->Complete);
  form.ActionViewLineState->trigger();
  EXPECT_EQ(gDrawParameter->LineHeight, plain);
}

TEST_F(ViewCommandTest, AHugeFontSizeFromTheSettingsFileIsLaidOutAndDrawnAtTheLargestOne) {
  // The stored size is far beyond any drawable one. The setting must keep it unchanged while the
  // layout uses kLargestFontSize, giving the line height and cell width checked below.
  WriteFile("pelidrom.ini",
            "[Vars]\nDisplayFontSize=2000000000\nViewStyle=4\nVisibleLineState=1\n"
            "VisibleLineStatus=65280\n");
  TfrmMain& form = ShowWithWords();
  form.Timer1Timer();
  EXPECT_EQ(gGlobalVars->DisplayFontSize, 2000000000);  // kept as stored
  EXPECT_EQ(gDrawParameter->FontSize, CDrawParameter::kLargestFontSize);
  EXPECT_EQ(gDrawParameter->LineHeight, 132522);
  form.ActionViewHex->trigger();
  form.Timer1Timer();
  EXPECT_EQ(gDrawParameter->CellWidth, 30000);
}

// A ring view as the ring-view command makes it, filled with a few characters.
class RingViewTest : public ViewCommandTest {
 protected:
  // The form must exist before the ring view, which is created without a parent and published
  // through gRingView. TearDown clears that global before destroying the object, so nothing keeps
  // pointing at freed memory.
  void SetUp() override {
    ViewCommandTest::SetUp();
    CreateShown();
    FRing = std::make_unique<CRingView>(nullptr);
    gRingView = FRing.get();
  }
  void TearDown() override {
    gRingView = nullptr;
    FRing.reset();
    ViewCommandTest::TearDown();
  }
  // Because this helper returns void, a failing ASSERT_EQ only leaves the helper, not the calling
  // test.
  static void Fill() {
    for (char c : {'a', 'b', 'c'})
      gRingView->AddWord(static_cast<CaptureWord>(c));
    ASSERT_EQ(gRingView->GetCurCol(), 3);
  }
  std::unique_ptr<CRingView> FRing;
};

TEST_F(RingViewTest, ModeAndFormatCommandsEmptyTheRingViewTheSwitchesDoNot) {
  TfrmMain& form = *FForm;
  QAction* TfrmMain::*const resetting[] = {
      &TfrmMain::ActionViewDec, &TfrmMain::ActionViewDec, &TfrmMain::ActionViewModeCr,
      // The mode in force: no new split, yet the ring view starts again.
      &TfrmMain::ActionViewModeCr, &TfrmMain::ActionViewKanji};
  for (const auto member : resetting) {
    SCOPED_TRACE((form.*member)->objectName().toStdString());
    Fill();
    (form.*member)->trigger();
    EXPECT_EQ(gRingView->GetCurCol(), 0);
    EXPECT_EQ(gRingView->GetLine(0).FCount, 0);
  }
  Fill();
  // The switches must leave the three filled words in place.
  for (QAction* action : {form.ActionViewIdle, form.ActionViewTime, form.ActionViewLineState})
    action->trigger();
  EXPECT_EQ(gRingView->GetCurCol(), 3);
}

}  // namespace
