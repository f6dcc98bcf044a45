#include "analysis/CaptureFixture.h"
#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "support/ExpectImage.h"
#include "support/GuiApp.h"
#include "support/ImageText.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace words;
using test_support::CountOtherThan;
using test_support::ImageText;
using test_support::MatchesImage;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kHeader = 0xFF808080;
constexpr QRgb kSd = 0xFFC0FFC0;
constexpr QRgb kRd = 0xFFFFFFC0;
constexpr QRgb kIdle = 0xFFC0FFFF;
constexpr QRgb kError = 0xFFFF8080;
constexpr QRgb kGrey = 0xFF808080;

const std::map<QRgb, char> kLetters{{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'},   {kSd, 's'},
                                    {kRd, 'd'},    {kIdle, 'i'},  {kError, 'e'}, {kGrey, 'g'}};

std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// The letters of column X from Y1 to Y2, top down.
std::string Column(const QImage& image, int x, int y1, int y2) {
  std::string column;
  for (const char c : ImageText(image, QRect(x, y1, 1, y2 - y1 + 1), kLetters)) {
    if (c != '\n')
      column += c;
  }
  return column;
}

// Pixels of the region darker than the grey of the KanjiBin digits could ever be.
int CountDark(const QImage& image, const QRect& region) {
  int dark = 0;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x)
      dark += qGray(image.pixel(x, y)) < 0x60 ? 1 : 0;
  }
  return dark;
}

// Pixels of the region that are not the SD cell's fill: the ink of its texts.
int CountInk(const QImage& image, const QRect& region) {
  return CountOtherThan(image, region, kSd);
}

// Font size 12: header 87 wide, cells 35 wide (44 in KanjiBin), lines 45 high (113 with the four
// default signal rows).
class LineDrawTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    test_support::EnsureGuiApp();
    FVars->DisplayFontSize = 12;
    FVars->SetSignalNameJis(true);
    gDrawParameter = &FMetrics;
    FCanvas = std::make_unique<CCanvas>(nullptr);
  }
  void TearDown() override {
    FCanvas.reset();
    gDrawParameter = nullptr;
    CaptureFixture::TearDown();
  }

  // Draws line Index as the view does, on white, in an image just wide enough for Cells cells.
  QImage Draw(std::int32_t index, int cells) {
    FMetrics.Setup(*FCanvas, 12);
    const int width = FMetrics.HeaderWidth() + cells * FMetrics.CellWidth + 1;
    FCanvas->SetScreenSize(width, FMetrics.LineHeight + 1);
    FCanvas->SetOffset({0, 0});
    FCanvas->SetBrushColor(platform::clWhite);
    FCanvas->FillRectXY(0, 0, width, FMetrics.LineHeight + 1);
    std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(index);
    EXPECT_TRUE(line.has_value());
    if (!line)
      return {};
    line->DrawHead(*FCanvas, index, FMetrics);
    FCanvas->SetOffset({FMetrics.HeaderWidth(), 0});
    line->DrawBody(*FCanvas, FMetrics);
    return FCanvas->GetScreenBitmap().Image().copy();
  }

  // The pixel at (x, y) of cell N (from 0) of a drawn line.
  [[nodiscard]] QRgb CellPixel(const QImage& image, int cell, int x, int y) const {
    return image.pixel(FMetrics.HeaderWidth() + cell * FMetrics.CellWidth + x, y) | 0xFF000000u;
  }
  // Cell N's picture, its frame included.
  [[nodiscard]] QImage Cell(const QImage& image, int cell) const {
    return image.copy(FMetrics.HeaderWidth() + cell * FMetrics.CellWidth, 0, FMetrics.CellWidth + 1,
                      FMetrics.LineHeight + 1);
  }

  CDrawParameter FMetrics;
  std::unique_ptr<CCanvas> FCanvas;
};

// Both directions, a control character, the blank, bytes above 0x7F, a Shift-JIS pair in one
// direction and one across the directions, a lead byte without a trail byte, DEL.
const std::vector<CaptureWord> kFormatLine{Sd(0x41), Rd(0x0D), Sd(0x20), Rd(0xE9), Sd(0x82),
                                           Sd(0xA0), Sd(0x88), Rd(0x9F), Sd(0x7F), Rd(0xFF)};

TEST_F(LineDrawTest, EveryDisplayFormatMatchesItsPicture) {
  Feed(kFormatLine);
  const std::pair<TViewStyle, const char*> styles[] = {{TViewStyle::Hex, "line_hex"},
                                                       {TViewStyle::Dec, "line_dec"},
                                                       {TViewStyle::Ascii, "line_ascii"},
                                                       {TViewStyle::Kanji, "line_kanji"},
                                                       {TViewStyle::KanjiBin, "line_kanjibin"}};
  for (const auto& [style, name] : styles) {
    FVars->SetViewStyle(static_cast<std::uint8_t>(style));
    EXPECT_TRUE(MatchesImage(Draw(0, 10), "analysis", name));
  }
}

TEST_F(LineDrawTest, HeaderAndCellsSitOnTheMetrics) {
  Feed({Sd(0x41), Rd(0x42)});
  const QImage image = Draw(0, 2);
  // The header: grey, framed, one unit wider and higher than its rectangle (0, 0, 87, 45).
  EXPECT_EQ(ImageText(image, QRect(0, 0, 4, 2), kLetters), "####\n#ggg\n");
  EXPECT_EQ(image.pixel(87, 30) | 0xFF000000u, kBlack);
  EXPECT_EQ(image.pixel(40, 45) | 0xFF000000u, kBlack);
  EXPECT_EQ(image.pixel(80, 40) | 0xFF000000u, kHeader);
  // The SD cell fills its upper row (0, 7, 35, 21), the RD cell its lower row (0, 24, 35, 38);
  // the other row of each stays as it was. Column 30 is right of the two digits.
  EXPECT_EQ(Column(image, 87 + 30, 5, 40),
            Repeat('.', 2) + "#" + Repeat('s', 13) + "#" + Repeat('.', 19));
  EXPECT_EQ(Column(image, 87 + 35 + 30, 5, 40),
            Repeat('.', 19) + "#" + Repeat('d', 13) + "#" + Repeat('.', 2));
  // Neighbouring frames share their border: the SD cell's right edge is the RD cell's left.
  EXPECT_EQ(CellPixel(image, 1, 0, 10), kBlack);
  EXPECT_EQ(CellPixel(image, 1, 0, 30), kBlack);
  EXPECT_EQ(CellPixel(image, 2, 0, 30), kBlack);
}

TEST_F(LineDrawTest, ErrorsShowABoxInTheOtherRow) {
  using uPeliData::kFramingError;
  using uPeliData::kOverrun;
  using uPeliData::kParityError;
  Feed({Sd(0x41) | kOverrun | kParityError, Rd(0x42) | kFramingError,
        Sd(0x43) | kOverrun | kParityError | kFramingError});
  const QImage image = Draw(0, 3);
  EXPECT_TRUE(MatchesImage(image, "analysis", "line_errors"));
  // An SD byte's box is the row below its text, (0, 21, 35, 35) framed one unit wider; an RD
  // byte's box the row above its text, (0, 10, 35, 24), which the RD row's frame overlaps.
  EXPECT_EQ(Column(image, 87 + 33, 5, 40),
            Repeat('.', 2) + "#" + Repeat('s', 13) + "#" + Repeat('e', 13) + "#" + Repeat('.', 5));
  EXPECT_EQ(Column(image, 87 + 35 + 33, 5, 40),
            Repeat('.', 5) + "#" + Repeat('e', 13) + "#" + Repeat('d', 13) + "#" + Repeat('.', 2));
}

TEST_F(LineDrawTest, SearchHitFramesExactlyItsCellsWithRedDots) {
  Feed({Sd(0x41), Sd(0x42), Sd(0x43) | uPeliData::kParityError, Sd(0x44), Sd(0x45)});
  gHitStart = 1;
  gHitEnd = 3;
  const QImage image = Draw(0, 5);
  EXPECT_TRUE(MatchesImage(image, "analysis", "line_hit"));
  // Cell 1's frame (0, 7)-(34, 20) is dotted: every other pixel red from its top-left corner, the
  // brush between them; no widening, so the next frame starts at x 35.
  EXPECT_EQ(ImageText(image, QRect(87 + 35, 7, 8, 1), kLetters), "rsrsrsrs\n");
  EXPECT_EQ(CellPixel(image, 1, 34, 7), kRed);  // the top edge has 35 pixels, an odd number
  EXPECT_EQ(CellPixel(image, 1, 34, 8), kSd);
  EXPECT_EQ(CellPixel(image, 1, 34, 9), kRed);
  // The hit's error box is dotted too; cells outside the hit keep solid black frames.
  EXPECT_EQ(CellPixel(image, 2, 0, 21), kRed);
  EXPECT_EQ(CellPixel(image, 2, 1, 21), kError);
  EXPECT_EQ(CellPixel(image, 0, 10, 7), kBlack);
  EXPECT_EQ(CellPixel(image, 0, 11, 7), kBlack);
  EXPECT_EQ(CellPixel(image, 4, 10, 7), kBlack);
  EXPECT_EQ(CellPixel(image, 4, 11, 7), kBlack);
  EXPECT_EQ(CountOtherThan(Cell(image, 0), QRect(0, 0, 35, 46), kRed),
            35 * 46);  // no red at all in cell 0
  EXPECT_EQ(CountOtherThan(Cell(image, 4), QRect(1, 0, 35, 46), kRed), 35 * 46);
}

TEST_F(LineDrawTest, SignalRowsWithTheirLabels) {
  FVars->SetVisibleLineState(true);
  FVars->SetVisibleLineStatus(0x0F00);  // RS, CS, DR, ER
  // RS on, CS, DR and ER off; then all four on, and an RD byte with none on.
  Feed({Sd(0x41) | 0x0100, Sd(0x42) | 0x0F00, Rd(0x43)});
  const QImage jis = Draw(0, 3);
  EXPECT_EQ(FMetrics.LineHeight, 113);
  EXPECT_TRUE(MatchesImage(jis, "analysis", "line_signals_jis"));
  // Cell 0, column 20: the rows of the four signals start at y 42, 59, 76 and 93 and are 12
  // high; a signal that is on is a framed grey bar, one that is off a line at the row's bottom.
  const std::string on = "#" + Repeat('g', 10) + "#";
  const std::string off = Repeat('.', 11) + "#";
  const std::string gap = Repeat('.', 5);
  EXPECT_EQ(Column(jis, 87 + 20, 38, 108),
            Repeat('.', 4) + on + gap + off + gap + off + gap + off + Repeat('.', 4));
  EXPECT_EQ(Column(jis, 87 + 35 + 20, 42, 104), on + gap + on + gap + on + gap + on);

  FVars->SetSignalNameJis(false);
  EXPECT_TRUE(MatchesImage(Draw(0, 3), "analysis", "line_signals_eia"));
}

TEST_F(LineDrawTest, IdleAndTimeStampCells) {
  FVars->SetVisibleIdle(true);
  FVars->SetVisibleTime(true);
  FVars->SetIdleTime(1);
  Feed({Idle(61000), Idle(999), Idle(3900000), Idle(1500), MinuteStamp(12, 24, 18, 30),
        SecondStamp(3, 9, 5, 7)});
  const QImage image = Draw(0, 6);
  EXPECT_TRUE(MatchesImage(image, "analysis", "line_idle_time"));
  // An idle cell takes both rows, (0, 7, 35, 38); a second stamp three rows, (0, 1, 35, 42);
  // a minute stamp both rows, on white.
  EXPECT_EQ(CellPixel(image, 0, 30, 6), kWhite);
  EXPECT_EQ(CellPixel(image, 0, 30, 7), kBlack);
  EXPECT_EQ(CellPixel(image, 0, 30, 22), kIdle);
  EXPECT_EQ(CellPixel(image, 0, 30, 38), kBlack);
  EXPECT_EQ(CellPixel(image, 5, 30, 1), kBlack);
  EXPECT_EQ(CellPixel(image, 5, 30, 42), kBlack);
  EXPECT_EQ(CellPixel(image, 4, 30, 7), kBlack);
  EXPECT_EQ(CellPixel(image, 4, 30, 38), kBlack);
}

TEST_F(LineDrawTest, ShiftJisPairsAcrossHiddenWords) {
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Kanji));
  FVars->NumOfCol = 2;
  // Line 0: a pair with a hidden idle gap between its bytes. Line 1: the same pair with nothing
  // between. Line 2: a lead byte followed by two words that are no data words, then its would-be
  // trail byte. Line 3: a lead byte whose candidate is below the trail range.
  Feed({Sd(0x82), Idle(1), Sd(0xA0), Sd(0x82), Sd(0xA0), Sd(0x82), Idle(1), kOther, Sd(0xA0),
        Sd(0x82), Sd(0x3F)});
  const QImage hidden = Draw(0, 2);
  const QImage adjacent = Draw(1, 2);
  const QImage twoBetween = Draw(2, 2);
  const QImage lowTrail = Draw(3, 2);
  EXPECT_TRUE(MatchesImage(Cell(hidden, 0), "analysis", "cell_kanji_pair"));
  EXPECT_TRUE(MatchesImage(Cell(twoBetween, 0), "analysis", "cell_kanji_lead_alone"));
  EXPECT_TRUE(Cell(adjacent, 0) == Cell(hidden, 0));
  EXPECT_TRUE(Cell(lowTrail, 0) == Cell(twoBetween, 0));
  EXPECT_FALSE(Cell(hidden, 0) == Cell(twoBetween, 0));
  // The trail byte keeps a cell of its own: 0xA0 is no lead byte and shows as $A0.
  EXPECT_TRUE(Cell(hidden, 1) == Cell(adjacent, 1));
  EXPECT_TRUE(MatchesImage(Cell(hidden, 1), "analysis", "cell_kanji_a0"));
}

TEST_F(LineDrawTest, ALeadByteAtTheEndOfTheStoreHasNoTrail) {
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Kanji));
  Feed({Sd(0x82)});
  const QImage alone = Draw(0, 1);
  Feed({Sd(0xA0)});
  const QImage paired = Draw(0, 2);
  EXPECT_TRUE(MatchesImage(Cell(alone, 0), "analysis", "cell_kanji_lead_alone"));
  EXPECT_TRUE(MatchesImage(Cell(paired, 0), "analysis", "cell_kanji_pair"));
}

TEST_F(LineDrawTest, AFullLineEndingInALeadByteWaitsForItsTrail) {
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Kanji));
  FVars->NumOfCol = 1;
  Feed({Sd(0x82)});
  const QImage early = Draw(0, 1);
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(0)->Complete) << "the trail byte may still come";
  Feed({Idle(1)});
  Draw(0, 1);
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(0)->Complete);
  Feed({Sd(0xA0)});
  const QImage late = Draw(0, 1);
  EXPECT_TRUE(gLineItemAnaHolder->GetItem(0)->Complete);
  EXPECT_TRUE(MatchesImage(Cell(early, 0), "analysis", "cell_kanji_lead_alone"));
  EXPECT_TRUE(MatchesImage(Cell(late, 0), "analysis", "cell_kanji_pair"));
  // Two words that are no data words decide it as well: no pair, and the line is complete.
  gLogAnalyzer->Clear();
  Feed({Sd(0x82), Idle(1), kOther});
  Draw(0, 1);
  EXPECT_TRUE(gLineItemAnaHolder->GetItem(0)->Complete);
}

TEST_F(LineDrawTest, KanjiBinShowsGreyDigitsAndTheCharacter) {
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::KanjiBin));
  Feed({Sd(0x41), Sd(0xA5)});
  const QImage image = Draw(0, 2);
  EXPECT_EQ(FMetrics.CellWidth, 44);
  // The digits start at x 2 and end before the second text at x 2 + 16. Grey text on the cell's
  // green has no dark pixel; the black character has some.
  const QRect digits(2, 8, 15, 12);
  const QRect second(18, 8, 24, 12);
  EXPECT_GT(CountInk(Cell(image, 0), digits), 10);
  EXPECT_EQ(CountDark(Cell(image, 0), digits), 0);
  EXPECT_EQ(CountDark(Cell(image, 1), digits), 0);
  EXPECT_GT(CountInk(Cell(image, 1), digits), 10);
  EXPECT_GT(CountDark(Cell(image, 0), second), 5);
  // 0xA5 has nothing right of its digits.
  EXPECT_EQ(CountInk(Cell(image, 1), second), 0);
}

TEST_F(LineDrawTest, LineNumbersInDecimalOrHexadecimal) {
  FVars->NumOfCol = 1;
  std::vector<CaptureWord> bytes(256, Sd(0x30));
  Feed(bytes);
  EXPECT_TRUE(MatchesImage(Draw(255, 1), "analysis", "head_255"));
  FVars->LineNumber = false;
  EXPECT_TRUE(MatchesImage(Draw(255, 1), "analysis", "head_000000ff"));
}

TEST_F(LineDrawTest, EmptyLineShowsItsHeaderOnlyAndStaysIncomplete) {
  const QImage image = Draw(0, 1);
  EXPECT_TRUE(MatchesImage(image, "analysis", "line_empty"));
  EXPECT_EQ(CountOtherThan(Cell(image, 0), QRect(1, 0, 35, 46), kWhite), 0);
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(0)->Complete);
}

TEST_F(LineDrawTest, AFullLineIsMarkedCompleteInTheList) {
  FVars->NumOfCol = 3;
  FVars->SetVisibleIdle(true);
  FVars->SetIdleTime(10);
  // Hidden idle gaps lie between the shown words; three adjacent cells, no gaps between them.
  Feed({Sd(0x41), Idle(2), Idle(3), Sd(0x42), Idle(4), Sd(0x43), Sd(0x44)});
  const QImage image = Draw(0, 3);
  EXPECT_TRUE(gLineItemAnaHolder->GetItem(0)->Complete);
  for (int cell = 0; cell < 3; ++cell)
    EXPECT_EQ(CellPixel(image, cell, 30, 10), kSd) << cell;
  Draw(1, 1);
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(1)->Complete);
}

TEST_F(LineDrawTest, AWordOfAnotherKindGetsAStarOnLightRed) {
  FMetrics.Setup(*FCanvas, 12);
  FCanvas->SetScreenSize(36, 46);
  FCanvas->SetBrushColor(platform::clWhite);
  FCanvas->FillRectXY(0, 0, 36, 46);
  CLineItemAna line;
  line.DrawCell(*FCanvas, {0, 0, 35, 45}, false, kOther, FMetrics);
  const QImage image = FCanvas->GetScreenBitmap().Image().copy();
  EXPECT_TRUE(MatchesImage(image, "analysis", "cell_other"));
  EXPECT_EQ(image.pixel(30, 30) | 0xFF000000u, kError);
}

}  // namespace
