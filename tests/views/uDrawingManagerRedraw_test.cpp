/*
 * Tests which lines of the line view a tick of CDrawingManager redraws, and that its picture,
 * built step by step, matches a full redraw. MarkRows paints the marker over every row and
 * RedrawnRows reports the rows whose marker is gone. CompleteLines shows which lines still carry
 * the flag that spares them the next draw. EqualsFullRedraw keeps the incremental picture,
 * invalidates the view, draws it again and compares the two. The cases cover ticks, scrolling,
 * paging, auto scroll, the print mode and the view commands, each judged by which lines lose their
 * flag and by the pixels left.
 */
#include "views/ViewFixture.h"

#include "support/ImageText.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace words;
using test_support::CountOtherThan;

// The pixel value RedrawnRows looks for; it matches the brush colour MarkRows paints with, so a
// row still in this colour was not touched since it was marked.
constexpr QRgb kMarker = 0xFFFF00FF;

class RedrawTest : public ViewFixture {
 protected:
  // Paints every visible row but its first and last pixel row with the marker, which any clear
  // or redraw of the row removes.
  void MarkRows() {
    CCanvas& canvas = FManager->GetCanvas();
    // A zero offset makes the row bands land at bitmap coordinates, the same ones RedrawnRows
    // reads back.
    canvas.SetOffset({0, 0});
    canvas.SetBrushColor(0xFF00FF);
    // With a line height of 45, row 3 is marked from y 137 up to 180, the same band RedrawnRows
    // checks.
    for (int row = 0; row < kRows; ++row)
      canvas.FillRectXY(0, row * kLineHeight + 2, kWidth, (row + 1) * kLineHeight);
  }
  // The rows that lost the marker, that is, were cleared and drawn again.
  [[nodiscard]] std::vector<int> RedrawnRows() const {
    const QImage image = Image();
    std::vector<int> rows;
    for (int row = 0; row < kRows; ++row) {
      const QRect band(0, row * kLineHeight + 2, kWidth, kLineHeight - 2);
      const int other = CountOtherThan(image, band, kMarker);
      // A row must be all marker or all repainted. A row left half marked means a partial clear
      // and fails here, so it is never just counted as redrawn.
      EXPECT_TRUE(other == 0 || other == band.width() * band.height()) << "row " << row;
      if (other != 0)
        rows.push_back(row);
    }
    return rows;
  }
  // Draws the page afresh and tells whether it looks as the incremental redraw left it.
  [[nodiscard]] bool EqualsFullRedraw() {
    // The incremental picture is copied before the full redraw, which overwrites the same bitmap.
    const QImage incremental = Image();
    FManager->InvalidateView();
    FManager->Draw();
    return Image() == incremental;
  }
  // Draws the pages at tops From to To, so that all their lines have their flags.
  void DrawPages(std::int32_t from, std::int32_t to) {
    // Both ends are included. With 10 rows, DrawPages(40, 70) draws every line from 40 to 79, so
    // each of them gets its flag.
    for (std::int32_t top = from; top <= to; ++top) {
      FManager->ScrollTo(top);
      FManager->Draw();
    }
  }
};

TEST_F(RedrawTest, TickRedrawsExactlyTheVisibleLinesWithoutTheFlag) {
  FManager->SetAutoScroll(false);
  FeedLines(30, 5);  // lines 0..29 full, line 30 holds 5 words and is being filled
  FManager->Draw();
  EXPECT_EQ(CompleteLines(0, 30), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  MarkRows();
  FManager->Draw();
  EXPECT_EQ(RedrawnRows(), std::vector<int>{}) << "a tick over an unchanged view draws nothing";

  MarkRows();
  FManager->InvalidateLines(3, 4);
  FManager->Draw();
  EXPECT_EQ(RedrawnRows(), (std::vector<int>{3, 4}));

  // At the end: the complete lines 25..29 stay, the line being filled and the rows without a
  // line are drawn on every tick.
  FManager->ScrollTo(25);
  FManager->Draw();
  MarkRows();
  FManager->Draw();
  EXPECT_EQ(RedrawnRows(), (std::vector<int>{5, 6, 7, 8, 9}));
  // The line being filled shows its new word at the next tick.
  FManager->InvalidateView();
  FManager->Draw();
  Feed({Sd(0x41)});
  FManager->Draw();
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(RedrawTest, ShortLinesAreDrawnOnEveryTick) {
  FManager->SetAutoScroll(false);
  // In the Cr mode a CR ends the line, so the first two lines below stay short.
  FVars->ViewMode = TViewMode::Cr;
  // Lines ended by CR before they are full never get the flag.
  Feed({Sd(0x41), Sd(0x0D), Sd(0x42), Sd(0x0D)});
  Feed(std::vector<CaptureWord>(48, Sd(0x41)));
  FManager->Draw();
  EXPECT_EQ(CompleteLines(0, 5), (std::vector<std::int32_t>{2, 3, 4}));
  MarkRows();
  FManager->Draw();
  // The short lines on rows 0 and 1, and row 5 onward past the last full line, are repainted even
  // though nothing changed.
  EXPECT_EQ(RedrawnRows(), (std::vector<int>{0, 1, 5, 6, 7, 8, 9}));
}

TEST_F(RedrawTest, ANewCaptureShowsTheHeaderOfLineZeroOnly) {
  FManager->Draw();
  const QImage image = Image();
  const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
  EXPECT_EQ(image.pixel(80, 40), 0xFF808080u);
  EXPECT_EQ(image.pixel(87, 20), 0xFF000000u);
  // Right of x 88, the first row holds only the button face, since no word has been captured yet.
  EXPECT_EQ(CountOtherThan(image, QRect(88, 1, kWidth - 88, 44), face), 0) << "no cells";
  EXPECT_EQ(CountOtherThan(image, QRect(0, 46, kWidth, kHeight - 46), face), 0)
      << "the other rows and the band below them are cleared";
  EXPECT_FALSE(Complete(0));
  // The bitmap's picture has reached the paint target as well.
  EXPECT_TRUE(FTarget.Image() == image) << "the bitmap is shown on the target";
}

TEST_F(RedrawTest, ScrollingMovesThePixelsAndInvalidatesOnlyTheUncoveredLines) {
  FManager->SetAutoScroll(false);
  FeedLines(100);
  DrawPages(40, 70);
  FManager->ScrollTo(50);
  FManager->Draw();
  ASSERT_EQ(CompleteLines(40, 79).size(), 40u);
  const QImage before = Image();

  // One line down: only line 60 comes into view; the image moves up by one line.
  FManager->ScrollDownTo(51);
  EXPECT_EQ(Top(), 51);
  EXPECT_EQ(FBar->value(), 51);
  std::vector<std::int32_t> all(40);
  for (std::int32_t i = 0; i < 40; ++i)
    all[static_cast<std::size_t>(i)] = 40 + i;
  std::vector<std::int32_t> but60 = all;
  but60.erase(but60.begin() + 20);
  EXPECT_EQ(CompleteLines(40, 79), but60);
  const QImage moved = Image();
  // Rows 0 to 8 of the moved picture are the old rows 1 to 9.
  for (int row = 0; row < kRows - 1; ++row)
    EXPECT_TRUE(Row(moved, row) == Row(before, row + 1)) << "row " << row;
  FManager->Draw();
  EXPECT_TRUE(Complete(60));
  EXPECT_TRUE(EqualsFullRedraw());

  // Three lines up: lines 48..50 come into view at the top; the image moves down.
  const QImage at51 = Image();
  FManager->ScrollUpTo(48);
  std::vector<std::int32_t> but48to50 = all;
  but48to50.erase(but48to50.begin() + 8, but48to50.begin() + 11);
  EXPECT_EQ(CompleteLines(40, 79), but48to50);
  const QImage down = Image();
  for (int row = 3; row < kRows; ++row)
    EXPECT_TRUE(Row(down, row) == Row(at51, row - 3)) << "row " << row;
  MarkRows();
  FManager->Draw();
  // Only the three uncovered rows are drawn; the moved rows keep their marker.
  EXPECT_EQ(RedrawnRows(), (std::vector<int>{0, 1, 2}));

  // A jump past the page moves nothing and invalidates the whole new page.
  FManager->InvalidateView();
  FManager->Draw();
  // The full redraw above left only the current page flagged, so page 48 is drawn again to set its
  // flags before the jump.
  DrawPages(48, 48);
  const QImage at48 = Image();
  FManager->ScrollDownTo(70);
  EXPECT_TRUE(Image() == at48);
  EXPECT_EQ(CompleteLines(40, 79).size(), 30u);
  EXPECT_EQ(CompleteLines(70, 79), std::vector<std::int32_t>{});
  FManager->Draw();
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(RedrawTest, TheIncrementalPictureAlwaysEqualsAFullRedraw) {
  FManager->SetAutoScroll(false);
  FVars->SetVisibleIdle(true);
  std::vector<CaptureWord> words;
  for (int i = 0; i < 2000; ++i) {
    // Bytes step by 7 modulo 256. Of each 23 words, 9 are sent and 14 received, and an idle word
    // follows every 31st, so the lines vary in content and length.
    const CaptureWord byte = static_cast<CaptureWord>(i * 7 & 0xFF);
    words.push_back(i % 23 < 9 ? Sd(byte) : Rd(byte));
    if (i % 31 == 0)
      words.push_back(Idle(static_cast<std::uint32_t>(i)));
  }
  Feed(words);
  const std::vector<std::pair<const char*, std::function<void()>>> moves{
      {"down 1", [&] { FManager->ScrollDownTo(Top() + 1); }},
      {"down 4", [&] { FManager->ScrollDownTo(Top() + 4); }},
      {"down 9", [&] { FManager->ScrollDownTo(Top() + 9); }},
      {"down 10", [&] { FManager->ScrollDownTo(Top() + 10); }},
      {"up 1", [&] { FManager->ScrollUpTo(std::max(Top() - 1, 0)); }},
      {"up 7", [&] { FManager->ScrollUpTo(std::max(Top() - 7, 0)); }},
      {"to 0", [&] { FManager->ScrollTo(0); }},
      {"next page", [&] { FManager->NextPage(); }},
      {"prev page", [&] { FManager->PrevPage(); }},
      {"repaint",
       [&] {
         FManager->InvalidateRect({0, 50, kWidth, 100});
       }},
      {"same", [&] { FManager->ScrollUpTo(Top()); }},
      {"more words",
       [&] {
         Feed({Sd(1), Rd(2), Sd(3)});
       }},
  };
  // Full lines in the heap view, mostly short ones in the packet view.
  for (const TViewMode mode : {TViewMode::Heap, TViewMode::SeparateTarget}) {
    FVars->ViewMode = mode;
    // Reanalyze rebuilds the lines for the new view mode before each round starts again at the
    // top.
    FManager->Reanalyze();
    FManager->ScrollTo(0);
    for (int round = 0; round < 3; ++round) {
      for (const auto& [name, move] : moves) {
        SCOPED_TRACE(::testing::Message() << name << " in view mode " << static_cast<int>(mode));
        // Every line of the page drawn beforehand, from its previous place on the screen.
        FManager->Draw();
        // Each move runs between two draws, so the second draw has to repair only what the move
        // changed.
        move();
        FManager->Draw();
        EXPECT_TRUE(EqualsFullRedraw());
      }
    }
  }
}

TEST_F(RedrawTest, RepaintMarksTheLinesUnderTheRectangleInTheNormalModeOnly) {
  FManager->SetAutoScroll(false);
  FeedLines(40);
  DrawPages(10, 10);
  FManager->InvalidateRect({0, 50, kWidth, 100});
  EXPECT_EQ(CompleteLines(10, 19), (std::vector<std::int32_t>{10, 13, 14, 15, 16, 17, 18, 19}));
  FManager->Draw();
  FVars->DispMode = TDispMode::Print;
  // In the print mode even a rectangle over the whole view leaves all ten lines flagged.
  FManager->InvalidateRect({0, 0, kWidth, kHeight});
  EXPECT_EQ(CompleteLines(10, 19).size(), 10u);
}

TEST_F(RedrawTest, AutoScrollFollowsTheEndInTheNormalModeOnly) {
  // A page of 61 lines. With 250 lines, the last full page starts at 250 − 61 = 189.
  FManager->SetupView(kWidth, 61 * kLineHeight);
  FeedLines(249);  // 250 lines with the one being filled
  FManager->Draw();
  EXPECT_EQ(Top(), 189);
  EXPECT_EQ(FBar->maximum(), 189);
  EXPECT_EQ(FBar->value(), 189);

  FVars->DispMode = TDispMode::Print;
  FeedLines(5);
  FManager->Draw();
  // The print mode turns auto scroll off, so the top stays at 189 while the new lines raise the
  // bar's maximum to 255 − 61 = 194.
  EXPECT_EQ(Top(), 189);
  EXPECT_EQ(FBar->maximum(), 194);
}

TEST_F(RedrawTest, AutoScrollWithFewerLinesThanAPageStaysAtTheTop) {
  FeedLines(3);
  FManager->ScrollTo(2);
  FManager->Draw();
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(FBar->maximum(), 1);
}

// The last page is a full page whenever the lines fill one, from wherever the view stood, also
// far past the end, where a shorter capture leaves it; only a top past the lines comes back.
TEST_F(RedrawTest, TheLastPageIsShownFullAndATopPastTheEndComesBackToIt) {
  FManager->SetAutoScroll(false);
  const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
  struct Case {
    int MoreLines;  // fed before the case, on top of the earlier ones
    int MoreWords;
    std::int32_t Count;
    std::int32_t LastPage;
  } const cases[] = {{4, 0, 5, 0}, {5, 0, 10, 0}, {21, 5, 31, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Count);
    FeedLines(c.MoreLines, c.MoreWords);
    ASSERT_EQ(gLineItemAnaHolder->GetCount(), c.Count);
    // The tops tried are the start, the last line, one past the end, and far past it.
    for (const std::int32_t from : {0, c.Count - 1, c.Count, c.Count + 40}) {
      SCOPED_TRACE(from);
      FManager->ScrollTo(from);
      FManager->Draw();
      FManager->ScrollBackFromPastEnd();
      // Only a top at or past the count moves, and it moves to the last page.
      EXPECT_EQ(Top(), from < c.Count ? from : c.LastPage);
      FManager->ScrollTo(from);
      FManager->Draw();
      FManager->ScrollToLastPage();
      EXPECT_EQ(Top(), c.LastPage);
      FManager->Draw();
      EXPECT_TRUE(EqualsFullRedraw());
      const QImage image = Image();
      // The header area of each row that holds a line, x 0 to 80, must show something other than
      // the button face.
      for (int row = 0; row < std::min(c.Count, kRows); ++row)
        EXPECT_GT(CountOtherThan(image, QRect(0, row * kLineHeight + 1, 80, kLineHeight - 2), face),
                  0)
            << "no line in row " << row;
    }
  }
  // The preview shows the page that holds the last line.
  FVars->DispMode = TDispMode::Print;
  FManager->ScrollTo(0);
  FManager->ScrollToLastPage();
  EXPECT_EQ(Top(), 30);
}

TEST_F(RedrawTest, DrawingInThePrintModeDoesNotTouchTheTarget) {
  FManager->Draw();
  // The copy keeps the shown picture fixed, even if the target's image were shared and changed
  // later.
  const QImage shown = FTarget.Image().copy();
  FeedLines(5);
  FVars->DispMode = TDispMode::Print;
  FManager->Draw();
  EXPECT_TRUE(FTarget.Image() == shown);
  // The print mode does draw into the manager's bitmap; only the target is left alone.
  EXPECT_FALSE(Image() == shown);
}

TEST_F(RedrawTest, PagesAndTheirCommands) {
  FManager->SetupView(kWidth, 61 * kLineHeight);
  FeedLines(199);  // 200 lines
  // 200 lines at 61 a page make ceil(200 / 61) = 4 pages, starting at 0, 61, 122 and 183.
  EXPECT_EQ(FManager->GetPageCount(), 4);
  struct Case {
    const char* name;
    std::int32_t top;
    std::function<void()> command;
    std::int32_t topAfter;
    std::int32_t pageAfter;
  } cases[] = {
      {"next from 122", 122, [&] { FManager->NextPage(); }, 183, 4},
      {"next on the last page", 183, [&] { FManager->NextPage(); }, 183, 4},
      {"previous from 183", 183, [&] { FManager->PrevPage(); }, 122, 3},
      {"previous from 30", 30, [&] { FManager->PrevPage(); }, 30, 1},
      {"page 2 from 0", 0, [&] { FManager->GoToPage(2); }, 122, 3},
      {"page 0 from 100", 100, [&] { FManager->GoToPage(0); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The top is set directly and auto scroll turned back on, so every command starts from the
    // same state and can be seen turning auto scroll off.
    Screen().SetTopLine(c.top);
    FManager->SetAutoScroll(true);
    c.command();
    EXPECT_EQ(Top(), c.topAfter);
    // GetCurrentPage counts from 1 while GoToPage counts from 0: GoToPage(2) lands on 122, which
    // is page 3.
    EXPECT_EQ(FManager->GetCurrentPage(), c.pageAfter);
    EXPECT_FALSE(FManager->GetAutoScroll());
  }
}

TEST_F(RedrawTest, PageCountRoundsUp) {
  FManager->SetupView(kWidth, 61 * kLineHeight);
  const std::pair<int, int> cases[] = {{1, 1}, {61, 1}, {62, 2}, {122, 2}, {123, 3}, {200, 4}};
  for (const auto& [lines, pages] : cases) {
    // Clearing first makes each case count only its own lines.
    gLogAnalyzer->Clear();
    FeedLines(lines - 1);
    EXPECT_EQ(gLineItemAnaHolder->GetCount(), lines);
    // The count rounds up: 62 lines need 2 pages of 61.
    EXPECT_EQ(FManager->GetPageCount(), pages) << lines;
  }
}

TEST_F(RedrawTest, GoToFirstMatchPutsTheHitLineOnTopAndEndsAutoScroll) {
  FeedLines(50);
  gHitStart = 100000;
  gHitEnd = 100002;
  // A hit far past the captured words finds no line, so neither the top nor auto scroll changes.
  FManager->GoToFirstMatch();
  EXPECT_EQ(Top(), 0);
  EXPECT_TRUE(FManager->GetAutoScroll());
  gHitStart = 20;
  gHitEnd = 22;
  FManager->GoToFirstMatch();
  EXPECT_EQ(Top(), 1);
  EXPECT_FALSE(FManager->GetAutoScroll());
}

TEST_F(RedrawTest, InvalidateViewBringsTheTopBackWithinTheLines) {
  FManager->SetAutoScroll(false);
  FeedLines(195);
  FManager->ScrollTo(120);
  FVars->NumOfCol = 80;
  FManager->Reanalyze();
  EXPECT_EQ(gLineItemAnaHolder->GetCount(), 40);
  EXPECT_EQ(Top(), 39);
  FManager->Draw();
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(RedrawTest, SetupViewInvalidatesTheOldPageAndLaysOutWithTheFontSize) {
  FManager->SetAutoScroll(false);
  FeedLines(40);
  FManager->Draw();
  FVars->DisplayFontSize = 30;
  FManager->SetupView(kWidth, 1040);
  EXPECT_EQ(CompleteLines(0, 20), std::vector<std::int32_t>{});
  // A font size of 30 gives a line height of 104. At a height of 1040 that makes 10 lines a page,
  // and with 41 lines the bar's maximum is 41 − 10 = 31.
  EXPECT_EQ(FMetrics.LineHeight, 104);
  EXPECT_EQ(Screen().GetLinesPerPage(), 10);
  EXPECT_EQ(FBar->maximum(), 31);
  EXPECT_EQ(FManager->GetCanvas().GetScreenBitmap().Height(), 1040);
}

// What each view command does to the lines: they are built anew (every line loses its flag,
// also far outside the view), only the view is marked for redrawing, or nothing happens; and
// whether the metrics follow.
TEST_F(RedrawTest, ViewCommandsResplitOrRelayOutAsTheirTableSays) {
  // Nothing keeps every flag, View clears the flags of the page on screen, and Rebuilt rebuilds
  // the lines so that every flag is gone.
  enum TEffect { Nothing, View, Rebuilt };
  struct Case {
    const char* name;
    void (CDrawingManager::*command)();
    TEffect effect;
    int cellWidth;
  } cases[] = {
      {"Hex", &CDrawingManager::ViewHex, View, 35},
      {"Dec", &CDrawingManager::ViewDec, View, 35},
      {"Ascii", &CDrawingManager::ViewAscii, View, 35},
      {"Kanji", &CDrawingManager::ViewKanji, View, 35},
      {"KanjiBin", &CDrawingManager::ViewKanjiBin, View, 44},
      {"ToggleIdle", &CDrawingManager::ToggleIdle, Rebuilt, 35},
      {"ToggleTime", &CDrawingManager::ToggleTime, Rebuilt, 35},
      {"ToggleLineState", &CDrawingManager::ToggleLineState, View, 35},
      {"Heap while Heap", &CDrawingManager::ViewModeHeap, Nothing, 35},
      {"SeparateTarget", &CDrawingManager::ViewModeSeparateTarget, Rebuilt, 35},
      {"Cr", &CDrawingManager::ViewModeCr, Rebuilt, 35},
      {"Lf", &CDrawingManager::ViewModeLf, Rebuilt, 35},
      {"Reanalyze", &CDrawingManager::Reanalyze, Rebuilt, 35},
      {"ReanalyzeWithRing", &CDrawingManager::ReanalyzeWithRing, Rebuilt, 35},
  };
  FManager->SetAutoScroll(false);
  std::vector<CaptureWord> words;
  for (int i = 0; i < 3000; ++i) {
    words.push_back(i % 5 == 0 ? Rd(static_cast<CaptureWord>(i & 0xFF))
                               : Sd(i % 7 == 0 ? 0x0A : 0x0D));
    if (i % 4 == 0)
      words.push_back(Idle(50));
    if (i % 100 == 0)
      words.push_back(MinuteStamp(1, 2, 3, static_cast<std::uint32_t>(i / 100 % 60)));
  }
  Feed(words);
  const std::int32_t plainCount = gLineItemAnaHolder->GetCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the plain view, with the lines of two pages drawn.
    FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Hex));
    FVars->SetVisibleIdle(false);
    FVars->SetVisibleTime(false);
    FVars->SetVisibleLineState(false);
    FVars->ViewMode = TViewMode::Heap;
    gLogAnalyzer->Reanalyze();
    FManager->SetupView(kWidth, kHeight);
    DrawPages(100, 100);
    FManager->ScrollTo(0);
    FManager->Draw();
    ASSERT_EQ(CompleteLines(100, 109).size(), 10u);
    ASSERT_EQ(CompleteLines(0, 9).size(), 10u);

    (FManager.get()->*c.command)();

    const bool outsideKept = CompleteLines(100, 109).size() == 10u;
    const bool viewKept = CompleteLines(0, 9).size() == 10u;
    // Lines off the screen lose their flags only on a rebuild; the page on screen keeps its flags
    // only when nothing happened.
    EXPECT_EQ(outsideKept, c.effect != Rebuilt);
    EXPECT_EQ(viewKept, c.effect == Nothing);
    EXPECT_EQ(FMetrics.CellWidth, c.cellWidth);
    // None of the commands calls SetupView, so the line height stays at its layout value.
    EXPECT_EQ(FMetrics.LineHeight, 45) << "no command lays out the page";
    // The Reanalyze commands keep the settings, so their line count need not change.
    if (c.effect == Rebuilt && c.command != &CDrawingManager::Reanalyze &&
        c.command != &CDrawingManager::ReanalyzeWithRing) {
      EXPECT_NE(gLineItemAnaHolder->GetCount(), plainCount) << "split by the new settings";
    }
  }
  // The signal rows change the line height once the caller lays the view out.
  FManager->ToggleLineState();
  EXPECT_EQ(FMetrics.LineHeight, 45);
  FManager->SetupView(kWidth, kHeight);
  // The taller line appears only after SetupView lays the view out again.
  EXPECT_EQ(FMetrics.LineHeight, 45 + 4 * 17);
}

TEST_F(RedrawTest, TogglesFlipTheirSettings) {
  FManager->ToggleIdle();
  FManager->ToggleTime();
  FManager->ToggleLineState();
  EXPECT_TRUE(FVars->VisibleIdle);
  EXPECT_TRUE(FVars->VisibleTime);
  EXPECT_TRUE(FVars->VisibleLineState);
  FManager->ToggleIdle();
  FManager->ToggleTime();
  FManager->ToggleLineState();
  EXPECT_FALSE(FVars->VisibleIdle);
  EXPECT_FALSE(FVars->VisibleTime);
  EXPECT_FALSE(FVars->VisibleLineState);
  FManager->ViewModeCr();
  // ViewMode and ViewStyle are read through load().
  EXPECT_EQ(FVars->ViewMode.load(), TViewMode::Cr);
  FManager->ViewKanjiBin();
  EXPECT_EQ(FVars->ViewStyle.load(), TViewStyle::KanjiBin);
  EXPECT_TRUE(FVars->KanjiView);
}

TEST_F(RedrawTest, RingViewIsPaintedOnlyWhenItExists) {
  FManager->Draw();
  // The copy fixes the shown picture before PaintRingView, so any paint it did would show in the
  // comparison.
  const QImage shown = FTarget.Image().copy();
  FManager->PaintRingView();
  EXPECT_TRUE(FTarget.Image() == shown);
}

TEST_F(RedrawTest, PagesNearTheLargestLineIndexEndThereAndShowNoLines) {
  // Tops near the largest int32 check that the bottom line and the page commands stay within
  // range.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  FManager->SetAutoScroll(false);
  FeedLines(30);
  struct Case {
    const char* name;
    std::int32_t top;
    std::function<void()> command;
    std::int32_t topAfter;
  } cases[] = {
      {"down past the page to the last index", 50, [&] { FManager->ScrollDownTo(kMax); }, kMax},
      {"down within the page", kMax - 3, [&] { FManager->ScrollDownTo(kMax - 1); }, kMax - 1},
      {"down by nothing at the last index", kMax, [&] { FManager->ScrollDownTo(kMax); }, kMax},
      {"up within the page", kMax, [&] { FManager->ScrollUpTo(kMax - 5); }, kMax - 5},
      {"up past the page", kMax, [&] { FManager->ScrollUpTo(kMax - 20); }, kMax - 20},
      {"scroll to the last index", 0, [&] { FManager->ScrollTo(kMax); }, kMax},
      {"next page", kMax - 5, [&] { FManager->NextPage(); }, kMax - 5},
      {"repaint", kMax - 1,
       [&] {
         FManager->InvalidateRect({0, 0, kWidth, kHeight});
       },
       kMax - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen().SetTopLine(c.top);
    c.command();
    EXPECT_EQ(Top(), c.topAfter);
    // The bottom line is top + 9 but stops at kMax instead of wrapping: a top of kMax − 5 gives a
    // bottom of kMax.
    EXPECT_EQ(Screen().GetBottomLine(),
              c.topAfter > kMax - (kRows - 1) ? kMax : c.topAfter + kRows - 1);
    // No line lies there: every row is cleared.
    MarkRows();
    FManager->Draw();
    std::vector<int> all(kRows);
    for (int row = 0; row < kRows; ++row)
      all[static_cast<std::size_t>(row)] = row;
    // Past the lines every row is cleared, so every row loses its marker.
    EXPECT_EQ(RedrawnRows(), all);
  }
  // Back at the start the lines show again.
  FManager->ScrollTo(0);
  FManager->Draw();
  EXPECT_TRUE(Complete(0));
  EXPECT_TRUE(EqualsFullRedraw());
}

}  // namespace
