/*
 * Tests the virtual screen on its own, with a bare vertical scroll bar and no paint box. Covered
 * are how Resize turns a line count and a pixel size into lines per page, a scroll range and a top
 * line, how the top line may leave the bar's range, how a top line is aligned to a page, how rows
 * are cleared, and how ScrollLines moves the bitmap by whole line heights. The fixture installs
 * its own global variables and draw metrics and removes them in TearDown, so each test starts from
 * the same 12-point font, whose line height is 45 pixels.
 */
#include "views/uVirtualScreen.h"

#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/widgets/ScrollBar.h"
#include "settings/uGlobalVars.h"
#include "support/GuiApp.h"
#include "support/PlatformPrint.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VirtualScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    gGlobalVars = &FVars;
    gDrawParameter = &FMetrics;
    FBar = std::make_unique<QScrollBar>(Qt::Vertical);
    FScrollBar = std::make_unique<platform::ScrollBar>(*FBar);
    // Created with a null first argument, unlike the view, which passes the paint box's canvas;
    // the tests read only the screen's own bitmap.
    FScreen = std::make_unique<CVirtualScreen>(nullptr, *FScrollBar);
    SetFontSize(12);  // line height 45
  }
  void TearDown() override {
    FScreen.reset();
    gDrawParameter = nullptr;
    gGlobalVars = nullptr;
  }
  // The metrics are measured on the screen's canvas, so a new size changes the line height that
  // later Resize calls use.
  void SetFontSize(int size) { FMetrics.Setup(FScreen->GetCanvas(), size); }
  [[nodiscard]] QRgb Pixel(int x, int y) const {
    return FScreen->GetCanvas().GetScreenBitmap().Image().pixel(x, y);
  }
  // Paints band i of the screen in grey level 0x10 * (i + 1), so pixels tell where they came from.
  void PaintBands(int width, int bandHeight, int bands) {
    CCanvas& canvas = FScreen->GetCanvas();
    for (int i = 0; i < bands; ++i) {
      // 0x101010 * (i + 1) puts the same value in red, green and blue, e.g. band 2 is 0x303030.
      canvas.SetBrushColor(static_cast<platform::Color>(0x101010 * (i + 1)));
      canvas.FillRectXY(0, i * bandHeight, width, (i + 1) * bandHeight);
    }
  }
  // Reverses PaintBands from the green channel: 0x30 / 0x10 - 1 = 2, and black reads as -1.
  [[nodiscard]] int BandAt(int x, int y) const {
    return static_cast<int>(qGreen(Pixel(x, y)) / 0x10) - 1;
  }

  CGlobalVars FVars;
  CDrawParameter FMetrics;
  std::unique_ptr<QScrollBar> FBar;
  std::unique_ptr<platform::ScrollBar> FScrollBar;
  std::unique_ptr<CVirtualScreen> FScreen;
};

// A fresh screen has no size yet, so there are no lines per page and the client rectangle is empty
// until Resize; its canvas starts as a screen, not a printer.
TEST_F(VirtualScreenTest, CreatedEmptyInScreenMode) {
  EXPECT_EQ(FScreen->GetTopLine(), 0);
  EXPECT_EQ(FScreen->GetLinesPerPage(), 0);
  EXPECT_EQ(FScreen->GetClientRect(), (platform::Rect{0, 0, 0, 0}));
  EXPECT_FALSE(FScreen->GetCanvas().IsPrinter());
}

TEST_F(VirtualScreenTest, ResizeSetsThePageAndTheScrollRange) {
  // Lines per page is the height over the line height, at least 1: 400 / 45 gives 8, while 44 and
  // 0 give 1. The bar's maximum is lines minus lines per page, floored at 0 (100 - 8 = 92). When
  // all lines fit, the top goes back to 0, but at exactly one page (20 lines in 900 / 45 = 20) a
  // top of 5 is kept. At size 30 the line height is 104: 61 times 104 is 6344, which is 72 short
  // of 6416.
  struct Case {
    int fontSize, lineCount, width, height, topBefore;
    int linesPerPage, max, topAfter;
  } cases[] = {
      {12, 100, 300, 400, 50, 8, 92, 50},
      {12, 100, 300, 44, 50, 1, 99, 50},  // lower than one line
      {12, 100, 300, 0, 50, 1, 99, 50},
      {12, 10, 300, 900, 5, 20, 0, 0},  // all fit: back to the top
      {12, 20, 300, 900, 5, 20, 0, 5},  // exactly one page
      {12, 1, 300, 400, 0, 8, 0, 0},
      {30, 200, 10, 6416, 122, 61, 139, 122},  // the print layout: 72 dots left over
      {30, 200, 10, 4151, 0, 39, 161, 0},      // the same sheet in landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lineCount << " lines in " << c.height);
    SetFontSize(c.fontSize);
    FScreen->SetTopLine(c.topBefore);
    FScreen->Resize(c.lineCount, c.width, c.height);
    EXPECT_EQ(FScreen->GetClientRect(), (platform::Rect{0, 0, c.width, c.height}));
    EXPECT_EQ(FScreen->GetLinesPerPage(), c.linesPerPage);
    EXPECT_EQ(FScreen->GetTopLine(), c.topAfter);
    EXPECT_EQ(FScreen->GetBottomLine(), c.topAfter + c.linesPerPage - 1);
    EXPECT_EQ(FScrollBar->Min(), 0);
    EXPECT_EQ(FScrollBar->Max(), c.max);
    EXPECT_EQ(FScrollBar->LargeChange(), c.linesPerPage);
    EXPECT_EQ(FScrollBar->SmallChange(), 1);
    EXPECT_EQ(FScreen->GetCanvas().GetScreenBitmap().Width(), c.width);
    EXPECT_EQ(FScreen->GetCanvas().GetScreenBitmap().Height(), c.height);
  }
}

// While all 10 lines fit the 20-line page, a top of 1 leaves one step of range; at exactly a page
// the range is 0 again, and at 250 lines it is 250 - 20 = 230, with the top staying at 1
// throughout.
TEST_F(VirtualScreenTest, LineCountKeepsOneStepOfRangeWhileAllLinesFit) {
  FScreen->Resize(10, 300, 900);  // 20 lines per page
  EXPECT_EQ(FScrollBar->Max(), 0);
  FScreen->SetTopLine(1);
  FScreen->SetLineCount(10);
  EXPECT_EQ(FScrollBar->Max(), 1);
  EXPECT_EQ(FScreen->GetTopLine(), 1);
  FScreen->SetLineCount(20);
  EXPECT_EQ(FScrollBar->Max(), 0);
  FScreen->SetLineCount(250);
  EXPECT_EQ(FScrollBar->Max(), 230);
  EXPECT_EQ(FScrollBar->LargeChange(), 20);
  EXPECT_EQ(FScrollBar->SmallChange(), 1);
  EXPECT_EQ(FScreen->GetTopLine(), 1);
}

// The screen keeps any top line, 150 past the maximum of 92 or -3 below 0, and its bottom follows
// as top + 7; only the bar's position is held within 0..92.
TEST_F(VirtualScreenTest, TopLineBeyondTheRangeIsKeptWhileTheBarClampsIt) {
  FScreen->Resize(100, 300, 400);
  FScreen->SetTopLine(150);
  EXPECT_EQ(FScreen->GetTopLine(), 150);
  EXPECT_EQ(FScreen->GetBottomLine(), 157);
  EXPECT_EQ(FScrollBar->Position(), 92);
  FScreen->SetTopLine(-3);
  EXPECT_EQ(FScreen->GetTopLine(), -3);
  EXPECT_EQ(FScrollBar->Position(), 0);
  FScreen->SetTopLine(40);
  EXPECT_EQ(FScrollBar->Position(), 40);
}

TEST_F(VirtualScreenTest, AlignTopLineToPageLeavesTheBarAlone) {
  // 61 * 45 + 44 is one pixel short of 62 rows, so the page holds 61.
  FScreen->Resize(1000, 10, 61 * 45 + 44);  // 61 lines per page
  ASSERT_EQ(FScreen->GetLinesPerPage(), 61);
  struct Case {
    int top, aligned;
  } cases[] = {{130, 122}, {122, 122}, {121, 61}, {60, 0}, {0, 0}, {183, 183}};
  for (const Case& c : cases) {
    FScreen->SetTopLine(c.top);
    FScreen->AlignTopLineToPage();
    EXPECT_EQ(FScreen->GetTopLine(), c.aligned) << c.top;
    EXPECT_EQ(FScrollBar->Position(), c.top);
  }
}

TEST_F(VirtualScreenTest, RowsAreClearedOneUnitLowInTheButtonFace) {
  const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
  FScreen->Resize(100, 20, 400);  // 8 rows of 45, 40 pixels below them
  CCanvas& canvas = FScreen->GetCanvas();
  canvas.SetBrushColor(platform::clBlack);
  canvas.FillRectXY(0, 0, 20, 400);
  canvas.SetOffset({87, 90});  // what the last line drawn left behind
  FScreen->ClearRow(0);
  EXPECT_EQ(canvas.GetOffset(), (platform::Point{0, 0}));
  EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(0, 1), face);
  EXPECT_EQ(Pixel(19, 45), face);
  EXPECT_EQ(Pixel(0, 46), 0xFF000000u);
  FScreen->ClearRow(2);
  EXPECT_EQ(Pixel(0, 90), 0xFF000000u);
  EXPECT_EQ(Pixel(0, 91), face);
  EXPECT_EQ(Pixel(0, 135), face);
  EXPECT_EQ(Pixel(0, 136), 0xFF000000u);
  FScreen->ClearBelowRows();
  EXPECT_EQ(Pixel(0, 360), 0xFF000000u);
  EXPECT_EQ(Pixel(0, 361), face);
  EXPECT_EQ(Pixel(19, 399), face);
}

// ScrollLines(0) leaves the bitmap as painted. Otherwise the whole image shifts by count * 45
// pixels inside the 400-pixel bitmap (down for positive, up for negative), and the strip it
// uncovers keeps its old pixels: after -2, each y below 310 = 400 - 90 shows what was 90 pixels
// lower.
TEST_F(VirtualScreenTest, ScrollingMovesTheImageByWholeLines) {
  FScreen->Resize(100, 10, 400);
  PaintBands(10, 45, 9);  // band 8 is the space below the rows
  FScreen->ScrollLines(0);
  for (int y = 0; y < 400; ++y)
    ASSERT_EQ(BandAt(5, y), y / 45) << y;

  FScreen->ScrollLines(1);  // down: rows 0-6 land on rows 1-7, row 0 keeps its pixels
  for (int y = 0; y < 400; ++y)
    ASSERT_EQ(BandAt(5, y), y < 45 ? 0 : (y - 45) / 45) << y;

  PaintBands(10, 45, 9);
  FScreen->ScrollLines(-2);  // up: rows 2-7 land on rows 0-5, the bottom band keeps its pixels
  for (int y = 0; y < 400; ++y)
    ASSERT_EQ(BandAt(5, y), y < 310 ? (y + 90) / 45 : y / 45) << y;
}

}  // namespace
