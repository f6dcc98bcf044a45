// The four page commands of the line view: first, previous, next and last page.
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "platform/widgets/PaintBox.h"
#include "settings/uGlobalVars.h"
#include "support/PaintRecorder.h"
#include "ui/MainWindowFixture.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class PageCommandTest : public uitest::MainWindowTest {
 protected:
  TfrmMain& Shown() {
    TfrmMain& form = CreateShown();
    form.resize(800, 600);
    return form;
  }
  // Full lines of 16 words.
  static void Feed(int lines) {
    // Each line takes 16 words, so Feed(200) adds 3200 words; masking with 0x7F keeps every value
    // in 0..127.
    for (int i = 0; i < lines * 16; ++i)
      gLogAnalyzer->AddData(static_cast<CaptureWord>(i & 0x7F));
  }
  [[nodiscard]] static int Top() { return gDrawingManager->GetScreen().GetTopLine(); }
  [[nodiscard]] static int Lpp() { return gDrawingManager->GetScreen().GetLinesPerPage(); }
  [[nodiscard]] static bool AutoScroll() { return gDrawingManager->GetAutoScroll(); }
};

TEST_F(PageCommandTest, TheLastPageOfAnEmptyCaptureIsLineZero) {
  TfrmMain& form = Shown();
  // The timer tick lays out the lines; the capture has no data, yet the holder counts one line, so
  // every page command must stay at top 0.
  form.Timer1Timer();
  ASSERT_EQ(gLineItemAnaHolder->GetCount(), 1);
  form.ActionPageLast->trigger();
  EXPECT_EQ(Top(), 0);
  form.ActionPageNext->trigger();
  EXPECT_EQ(Top(), 0);
  form.ActionPagePrev->trigger();
  EXPECT_EQ(Top(), 0);
}

TEST_F(PageCommandTest, PreviousAndNextEndAutoScrollButKeepItsCheckMark) {
  TfrmMain& form = Shown();
  form.AutoScrollOff();
  Feed(200);
  form.Timer1Timer();
  // The later steps need more than one line a page, and three full pages within the 200 lines, so
  // that next, next and previous never reach the last page.
  const int lpp = Lpp();
  ASSERT_GT(lpp, 1);
  ASSERT_LT(3 * lpp, 200);
  const int lines = gLineItemAnaHolder->GetCount();

  // The last page shows full; first and last page leave auto-scroll off.
  form.ActionPageLast->trigger();
  // The last page is placed to fill the screen: with 201 lines and 30 a page, top would be 171,
  // not a multiple of the page.
  EXPECT_EQ(Top(), lines - lpp);
  form.ActionPage1st->trigger();
  EXPECT_EQ(Top(), 0);
  EXPECT_FALSE(AutoScroll());
  EXPECT_FALSE(form.ActionAutoScroll->isChecked());

  // Auto-scroll is switched on first, so this checks that a page step stops it while its action
  // stays checked.
  form.AutoScrollOn();
  form.ActionPageNext->trigger();
  EXPECT_EQ(Top(), lpp);
  EXPECT_FALSE(AutoScroll());
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
  form.ActionPageNext->trigger();
  EXPECT_EQ(Top(), 2 * lpp);
  // The scroll bar's value follows the top line.
  EXPECT_EQ(form.ScrollBar1->value(), 2 * lpp);

  form.AutoScrollOn();
  form.ActionPagePrev->trigger();
  EXPECT_EQ(Top(), lpp);
  EXPECT_FALSE(AutoScroll());
  EXPECT_TRUE(form.ActionAutoScroll->isChecked());
  form.ActionPagePrev->trigger();
  EXPECT_EQ(Top(), 0);
  // Before the first page and after the last nothing moves.
  form.ActionPagePrev->trigger();
  EXPECT_EQ(Top(), 0);
  form.ActionPageLast->trigger();
  // Next from the last page keeps the top at lines - lpp and goes no further.
  form.ActionPageNext->trigger();
  EXPECT_EQ(Top(), lines - lpp);
}

TEST_F(PageCommandTest, InTheRingViewThePagesMoveWithoutDrawingTheLineView) {
  TfrmMain& form = Shown();
  form.AutoScrollOff();
  Feed(200);
  form.Timer1Timer();
  const int lpp = Lpp();
  {
    // In the line view a page command draws.
    test_support::PaintRecorder paints(*form.PaintBox1);
    (void)paints.Take();
    form.ActionPageNext->trigger();
    EXPECT_FALSE(paints.Take().empty());
  }
  form.ActionPage1st->trigger();
  form.ActionRing->trigger();
  ASSERT_EQ(gGlobalVars->DispMode.load(), TDispMode::Ring);
  test_support::PaintRecorder paints(*form.PaintBox1);
  (void)paints.Take();
  form.ActionPageNext->trigger();
  EXPECT_EQ(Top(), lpp);
  form.ActionPageLast->trigger();
  EXPECT_EQ(Top(), gLineItemAnaHolder->GetCount() - lpp);
  form.ActionPagePrev->trigger();
  // Previous from the last page moves one page back from lines - lpp.
  EXPECT_EQ(Top(), gLineItemAnaHolder->GetCount() - 2 * lpp);
  form.ActionPage1st->trigger();
  EXPECT_EQ(Top(), 0);
  EXPECT_TRUE(paints.Take().empty());
}

}  // namespace
