/*
 * Checks how CDrawParameter::Setup lays out a line-view cell from a font size, the global view
 * style and the signal-row settings. The fixture points gGlobalVars at its own CGlobalVars and
 * gives Setup a canvas with no target. Each case sets the globals first, then calls Setup, then
 * compares every derived field with a table row. Further tests cover the zero state before Setup,
 * the fixed colours, the rectangles of single signal rows, and the clamping of extreme font sizes.
 */
#include "drawing/uDrawParameter.h"

#include "drawing/uCanvas.h"
#include "settings/uGlobalVars.h"
#include "support/PlatformPrint.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::Rect;

// One row of expected layout per font size, style and signal setting. Rects are left, top, right,
// bottom, so header.Right is also the header's width.
struct Expected {
  std::int32_t fontSize;
  TViewStyle style;
  bool signalRows;
  std::int32_t signals;  // VisibleLineStatus
  // In the table, rowHeight is the font size plus two (12 gives 14, 30 gives 32). cellWidth
  // depends on the style: at size 12, KanjiBin gives 44 and the other styles give 35.
  std::int32_t gap, rowHeight, cellWidth, lineHeight;
  // OtherRect is not listed separately because the test expects it to equal the cell rect.
  Rect header, sd, rd, cell, time, sdErr, rdErr;
  // Signal rows stretch the line by labelPitch per chosen signal. At size 12 with 0x0F00 (four
  // signals), 45 + 4 × 17 = 113. numberY moves down by half of that, 16 + 34 = 50.
  std::int32_t numberY, labelY, labelPitch;
  std::int32_t sdTextY, rdTextY, cellTextY, sdErrTextY, rdErrTextY, otherTextY;
  std::int32_t timeTextY1, timeTextY2, timeTextY3;
  std::int32_t secondTextX, labelX;
};

// The worked values of the display and print defaults, the dialogs' extremes, and the signal
// rows.
const Expected kCases[] = {
    {12,
     TViewStyle::Hex,
     false,
     0x0F00,
     3,
     14,
     35,
     45,
     {0, 0, 87, 45},
     {0, 7, 35, 21},
     {0, 24, 35, 38},
     {0, 7, 35, 38},
     {0, 1, 35, 42},
     {0, 21, 35, 35},
     {0, 10, 35, 24},
     16,
     8,
     17,
     8,
     25,
     8,
     22,
     11,
     8,
     2,
     15,
     28,
     17,
     59},
    {12,
     TViewStyle::KanjiBin,
     false,
     0x0F00,
     3,
     14,
     44,
     45,
     {0, 0, 87, 45},
     {0, 7, 44, 21},
     {0, 24, 44, 38},
     {0, 7, 44, 38},
     {0, 1, 44, 42},
     {0, 21, 44, 35},
     {0, 10, 44, 24},
     16,
     8,
     17,
     8,
     25,
     8,
     22,
     11,
     8,
     2,
     15,
     28,
     16,
     59},
    {12,
     TViewStyle::Hex,
     true,
     0x0F00,
     3,
     14,
     35,
     113,
     {0, 0, 87, 113},
     {0, 7, 35, 21},
     {0, 24, 35, 38},
     {0, 7, 35, 38},
     {0, 1, 35, 42},
     {0, 21, 35, 35},
     {0, 10, 35, 24},
     50,
     8,
     17,
     8,
     25,
     8,
     22,
     11,
     8,
     2,
     15,
     28,
     17,
     59},
    {12,
     TViewStyle::Ascii,
     true,
     0xFF00,
     3,
     14,
     35,
     181,
     {0, 0, 87, 181},
     {0, 7, 35, 21},
     {0, 24, 35, 38},
     {0, 7, 35, 38},
     {0, 1, 35, 42},
     {0, 21, 35, 35},
     {0, 10, 35, 24},
     84,
     8,
     17,
     8,
     25,
     8,
     22,
     11,
     8,
     2,
     15,
     28,
     17,
     59},
    // Signal rows on with no signal chosen (bits outside 8 to 15 do not count) add nothing.
    {12,
     TViewStyle::Dec,
     true,
     0x00FF,
     3,
     14,
     35,
     45,
     {0, 0, 87, 45},
     {0, 7, 35, 21},
     {0, 24, 35, 38},
     {0, 7, 35, 38},
     {0, 1, 35, 42},
     {0, 21, 35, 35},
     {0, 10, 35, 24},
     16,
     8,
     17,
     8,
     25,
     8,
     22,
     11,
     8,
     2,
     15,
     28,
     17,
     59},
    {30,
     TViewStyle::Hex,
     false,
     0x0F00,
     8,
     32,
     90,
     104,
     {0, 0, 225, 104},
     {0, 16, 90, 48},
     {0, 56, 90, 88},
     {0, 16, 90, 88},
     {0, 1, 90, 96},
     {0, 48, 90, 80},
     {0, 24, 90, 56},
     37,
     17,
     40,
     17,
     57,
     17,
     49,
     25,
     17,
     2,
     33,
     64,
     45,
     153},
    {30,
     TViewStyle::KanjiBin,
     false,
     0x0F00,
     8,
     32,
     117,
     104,
     {0, 0, 225, 104},
     {0, 16, 117, 48},
     {0, 56, 117, 88},
     {0, 16, 117, 88},
     {0, 1, 117, 96},
     {0, 48, 117, 80},
     {0, 24, 117, 56},
     37,
     17,
     40,
     17,
     57,
     17,
     49,
     25,
     17,
     2,
     33,
     64,
     46,
     153},
    {30,
     TViewStyle::Kanji,
     true,
     0x8001,
     8,
     32,
     90,
     144,
     {0, 0, 225, 144},
     {0, 16, 90, 48},
     {0, 56, 90, 88},
     {0, 16, 90, 88},
     {0, 1, 90, 96},
     {0, 48, 90, 80},
     {0, 24, 90, 56},
     57,
     17,
     40,
     17,
     57,
     17,
     49,
     25,
     17,
     2,
     33,
     64,
     45,
     153},
    {7,
     TViewStyle::Hex,
     false,
     0x0F00,
     2,
     9,
     20,
     28,
     {0, 0, 50, 28},
     {0, 4, 20, 13},
     {0, 15, 20, 24},
     {0, 4, 20, 24},
     {0, 1, 20, 27},
     {0, 13, 20, 22},
     {0, 6, 20, 15},
     10,
     5,
     11,
     5,
     16,
     5,
     14,
     7,
     5,
     2,
     10,
     18,
     10,
     34},
    {100,
     TViewStyle::Hex,
     false,
     0x0F00,
     25,
     102,
     300,
     331,
     {0, 0, 750, 331},
     {0, 51, 300, 153},
     {0, 178, 300, 280},
     {0, 51, 300, 280},
     {0, 1, 300, 306},
     {0, 153, 300, 255},
     {0, 76, 300, 178},
     115,
     52,
     127,
     52,
     179,
     52,
     154,
     77,
     52,
     2,
     103,
     204,
     150,
     510},
};

// The order matters: SetUp installs FVars before any Setup call reads the globals. TearDown clears
// the pointer because FVars dies with the fixture.
class DrawParameterTest : public ::testing::Test {
 protected:
  void SetUp() override { gGlobalVars = &FVars; }
  void TearDown() override { gGlobalVars = nullptr; }

  CGlobalVars FVars;
  // A canvas with no target is enough here. Setup only sets its font height and measures with it.
  CCanvas FCanvas{nullptr};
};

// Before Setup, a default-constructed instance holds zeros in both sizes and colours.
TEST_F(DrawParameterTest, FreshInstanceIsAllZero) {
  const CDrawParameter dp;
  EXPECT_EQ(dp.LineHeight, 0);
  EXPECT_EQ(dp.CellWidth, 0);
  EXPECT_EQ(dp.HeaderRect, (Rect{0, 0, 0, 0}));
  EXPECT_EQ(dp.ErrorColor, 0u);
  EXPECT_EQ(dp.TextX, 0);
}

// A fresh CDrawParameter is made for each case, so no value can carry over from the previous row.
TEST_F(DrawParameterTest, MetricsFollowTheFontSizeFormatAndSignalRows) {
  for (const Expected& e : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << "font size " << e.fontSize << ", style " << static_cast<int>(e.style)
                 << ", signals " << std::hex << (e.signalRows ? e.signals : 0));
    // The style enum is stored as one byte in the globals, so it is cast down here.
    FVars.SetViewStyle(static_cast<std::uint8_t>(e.style));
    FVars.SetVisibleLineState(e.signalRows);
    FVars.SetVisibleLineStatus(e.signals);
    CDrawParameter dp;
    dp.Setup(FCanvas, e.fontSize);
    // Setup leaves the requested size as the canvas font height, which later drawing relies on.
    EXPECT_EQ(FCanvas.GetCanvas().FontHeight(), e.fontSize);
    EXPECT_EQ(dp.FontSize, e.fontSize);
    EXPECT_EQ(dp.Gap, e.gap);
    EXPECT_EQ(dp.RowHeight, e.rowHeight);
    EXPECT_EQ(dp.CellWidth, e.cellWidth);
    EXPECT_EQ(dp.LineHeight, e.lineHeight);
    EXPECT_EQ(dp.HeaderRect, e.header);
    EXPECT_EQ(dp.HeaderWidth(), e.header.Right);
    EXPECT_EQ(dp.SdRect, e.sd);
    EXPECT_EQ(dp.RdRect, e.rd);
    EXPECT_EQ(dp.CellRect, e.cell);
    EXPECT_EQ(dp.TimeRect, e.time);
    EXPECT_EQ(dp.SdErrRect, e.sdErr);
    EXPECT_EQ(dp.RdErrRect, e.rdErr);
    EXPECT_EQ(dp.OtherRect, e.cell);
    EXPECT_EQ(dp.NumberY, e.numberY);
    EXPECT_EQ(dp.LabelY, e.labelY);
    EXPECT_EQ(dp.LabelPitch, e.labelPitch);
    EXPECT_EQ(dp.SdTextY, e.sdTextY);
    EXPECT_EQ(dp.RdTextY, e.rdTextY);
    EXPECT_EQ(dp.CellTextY, e.cellTextY);
    EXPECT_EQ(dp.SdErrTextY, e.sdErrTextY);
    EXPECT_EQ(dp.RdErrTextY, e.rdErrTextY);
    EXPECT_EQ(dp.OtherTextY, e.otherTextY);
    EXPECT_EQ(dp.TimeTextY1, e.timeTextY1);
    EXPECT_EQ(dp.TimeTextY2, e.timeTextY2);
    EXPECT_EQ(dp.TimeTextY3, e.timeTextY3);
    EXPECT_EQ(dp.SecondTextX, e.secondTextX);
    // TextX does not depend on the font size or the style. It is 2 in every case.
    EXPECT_EQ(dp.TextX, 2);
    EXPECT_EQ(dp.LabelX, e.labelX);
  }
}

// The colours do not depend on the font size. The error fills for sent and received rows reuse the
// plain sent and received colours, and only ErrorColor is distinct.
TEST_F(DrawParameterTest, ColoursAreFixed) {
  CDrawParameter dp;
  dp.Setup(FCanvas, 12);
  EXPECT_EQ(dp.HeaderColor, 0x808080u);
  EXPECT_EQ(dp.SdColor, 0xC0FFC0u);
  EXPECT_EQ(dp.RdColor, 0xC0FFFFu);
  EXPECT_EQ(dp.IdleColor, 0xFFFFC0u);
  EXPECT_EQ(dp.TimeColor, 0xFFFFFFu);
  EXPECT_EQ(dp.SdErrColor, 0xC0FFC0u);
  EXPECT_EQ(dp.RdErrColor, 0xC0FFFFu);
  EXPECT_EQ(dp.ErrorColor, 0x8080FFu);
}

// Row n keeps the base rect's left and right and starts 42 + (n − 1) × 17 below the base top at
// size 12. For n = 2 that gives 0 + 42 + 17 = 59, and the row is 12 high. At size 30 the start is
// 100, the pitch 40 and the height 24.
TEST_F(DrawParameterTest, SignalRowsStepDownUnderTheReceivedRow) {
  struct Case {
    std::int32_t fontSize;
    std::int32_t n;
    Rect base;
    Rect row;
  } cases[] = {
      {12, 1, {0, 0, 35, 113}, {0, 42, 35, 54}},
      {12, 2, {0, 0, 35, 113}, {0, 59, 35, 71}},
      {12, 4, {0, 0, 35, 113}, {0, 93, 35, 105}},
      {12, 1, {35, 0, 71, 114}, {35, 42, 71, 54}},  // a later cell, widened by one
      {12, 1, {0, 226, 35, 339}, {0, 268, 35, 280}},
      {30, 1, {0, 0, 90, 264}, {0, 100, 90, 124}},
      {30, 2, {0, 0, 90, 264}, {0, 140, 90, 164}},
  };
  for (const Case& c : cases) {
    CDrawParameter dp;
    dp.Setup(FCanvas, c.fontSize);
    EXPECT_EQ(dp.GetSignalRowRect(c.n, c.base), c.row) << c.fontSize << " row " << c.n;
  }
}

// Sizes above 10000 are treated as 10000, and sizes below −10000 as −10000. This keeps every
// product that Setup forms within 32 bits.
TEST_F(DrawParameterTest, HugeFontSizesCountAsTheLargestOne) {
  // Only an edited settings file holds such sizes; 3 x 2,000,000,000 leaves 32 bits.
  struct Case {
    std::int32_t fontSize;
    std::int32_t used;
  } cases[] = {
      {2000000000, 10000},   {std::numeric_limits<std::int32_t>::max(), 10000},
      {10001, 10000},        {10000, 10000},
      {-2000000000, -10000}, {std::numeric_limits<std::int32_t>::min(), -10000},
  };
  // KanjiBin has the widest cell and 0xFF00 chooses all eight signal rows, so these settings give
  // the largest values the clamped size can reach.
  FVars.SetViewStyle(static_cast<std::uint8_t>(TViewStyle::KanjiBin));
  FVars.SetVisibleLineState(true);
  FVars.SetVisibleLineStatus(0xFF00);
  for (const Case& c : cases) {
    CDrawParameter dp;
    dp.Setup(FCanvas, c.fontSize);
    EXPECT_EQ(dp.FontSize, c.used) << c.fontSize;
    EXPECT_EQ(FCanvas.GetCanvas().FontHeight(), c.used) << c.fontSize;
    // A clamped positive size must match the results of a genuine 10000, whatever larger value was
    // asked for.
    if (c.used > 0) {
      // cw 6000, H 10002, h 5001, q 2500: the formulas themselves, eight signal rows included.
      EXPECT_EQ(dp.CellWidth, 39000) << c.fontSize;
      EXPECT_EQ(dp.LineHeight, 132522) << c.fontSize;
      EXPECT_EQ(dp.HeaderWidth(), 75000) << c.fontSize;
      EXPECT_EQ(dp.TimeTextY3, 20004) << c.fontSize;
      EXPECT_EQ(dp.LabelX, 51000) << c.fontSize;
      // The eighth row starts at 118769 and ends at 126271, still inside the line height of
      // 132522.
      EXPECT_EQ(dp.GetSignalRowRect(8, {0, 0, 39000, 132522}), (Rect{0, 118769, 39000, 126271}))
          << c.fontSize;
    } else {
      // cw -6000, H -9998, h -4999, q -2499: degenerate, but in range.
      EXPECT_EQ(dp.CellWidth, -39000) << c.fontSize;
      // The negative results are not mirror images of the positive ones: 132469 against 132522.
      // The test asks only that they are these exact values and do not overflow.
      EXPECT_EQ(dp.LineHeight, -132469) << c.fontSize;
      EXPECT_EQ(dp.HeaderWidth(), -75000) << c.fontSize;
    }
  }
}

}  // namespace
