#include "analysis/uRingView.h"

#include "analysis/CaptureFixture.h"
#include "capture/uRingMemory.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/widgets/PaintBox.h"
#include "platform/window/Screen.h"
#include "settings/uGlobalVars.h"
#include "support/ExpectImage.h"
#include "support/FileSizeLimit.h"
#include "support/GuiApp.h"
#include "support/ImageText.h"
#include "support/PaintRecorder.h"

#include <QApplication>
#include <QImage>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace words;
using test_support::CountOtherThan;
using test_support::MatchesImage;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGreen = 0xFFC0FFC0;
constexpr QRgb kRed = 0xFFFF0000;

// Font size 12 at 96 pixels per inch: rows 16 pixels high, characters 8 wide.
constexpr int kRowHeight = 16;
constexpr int kCharWidth = 8;

// The settings as a settings file without the section gives them: Hex, heap, 80 by 24.
class RingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    ASSERT_EQ(platform::ScreenPixelsPerInch(), 96);
    FVars = std::make_unique<CGlobalVars>();
    gGlobalVars = FVars.get();
    FVars->DisplayFontSize = 12;
    FVars->RingCol = 80;
    FVars->RingRow = 24;
    // Red where the view has not drawn.
    FTarget.SetSize(2600, 1700);
    FTarget.GetCanvas().SetBrushColor(platform::clRed);
    FTarget.GetCanvas().FillRect({0, 0, 2600, 1700});
  }
  void TearDown() override {
    FView.reset();
    gGlobalVars = nullptr;
    FVars.reset();
  }

  CRingView& View() {
    if (!FView)
      FView = std::make_unique<CRingView>(&FTarget.GetCanvas());
    return *FView;
  }
  void Feed(const std::vector<CaptureWord>& ws) {
    for (CaptureWord w : ws)
      View().AddWord(w);
  }
  // Count SD bytes 0, 1, 2, ...
  void FeedBytes(int count) {
    for (int i = 0; i < count; ++i)
      View().AddWord(Sd(static_cast<std::uint32_t>(i & 0xFF)));
  }
  std::string Text(int row) { return View().GetLine(row).FText; }
  int Entries(int row) { return View().GetLine(row).FCount; }
  QImage Shown() { return View().GetBitmap().Image().copy(); }

  std::unique_ptr<CGlobalVars> FVars;
  platform::Bitmap FTarget;
  std::unique_ptr<CRingView> FView;
};

struct TEntryCase {
  TViewStyle Style;
  std::uint8_t Byte;
  std::string Entry;
};

TEST(RingViewLine, EntryOfEachByteByDisplayFormat) {
  const TEntryCase cases[] = {
      {TViewStyle::Hex, 0x41, "$41 "},
      {TViewStyle::Hex, 0x0D, "$0D "},
      {TViewStyle::Hex, 0x00, "$00 "},
      {TViewStyle::Hex, 0xFF, "$FF "},
      {TViewStyle::Dec, 7, "7   "},
      {TViewStyle::Dec, 42, "42  "},
      {TViewStyle::Dec, 100, "100 "},
      {TViewStyle::Dec, 255, "255 "},
      {TViewStyle::Dec, 0, "0   "},
      {TViewStyle::Ascii, 0x41, "A   "},
      {TViewStyle::Ascii, 0x0D, "CR  "},
      {TViewStyle::Ascii, 0x00, "NUL "},
      {TViewStyle::Ascii, 0x7F, "DEL "},
      // The white square is two bytes of code page 932 and as wide as two characters.
      {TViewStyle::Ascii, 0x20, "\x81\xA0  "},
      {TViewStyle::Ascii, 0x80, "$80 "},
      {TViewStyle::Ascii, 0xE9, "$E9 "},
      {TViewStyle::Kanji, 0x82, "\x82"},
      {TViewStyle::Kanji, 0x0D, "\x0D"},
      {TViewStyle::KanjiBin, 0x41, "A"},
      {TViewStyle::KanjiBin, 0x00, std::string(1, '\0')},
      {static_cast<TViewStyle>(7), 0x41, "A"},
  };
  for (const TEntryCase& c : cases) {
    CRingViewLine line;
    line.AddByte(0x31, c.Style);
    EXPECT_FALSE(line.AddByte(c.Byte, c.Style));
    const std::string first = line.FText.substr(0, line.FText.size() - c.Entry.size());
    EXPECT_EQ(line.FText.substr(first.size()), c.Entry)
        << "style " << static_cast<int>(c.Style) << " byte " << int{c.Byte};
    EXPECT_EQ(line.FCount, 2);
  }
}

TEST(RingViewLine, FullAtSixteenEntriesAndEmptyAfterClear) {
  CRingViewLine line;
  for (int i = 0; i < 15; ++i)
    EXPECT_FALSE(line.AddByte(0x41, TViewStyle::Hex)) << i;
  EXPECT_TRUE(line.AddByte(0x42, TViewStyle::Hex));
  EXPECT_EQ(line.FCount, 16);
  EXPECT_EQ(line.FText.size(), 64U);
  EXPECT_EQ(line.FText.substr(60), "$42 ");
  // Whoever goes on appending is told again that the row is full.
  EXPECT_TRUE(line.AddByte(0x43, TViewStyle::Hex));
  line.Clear();
  EXPECT_EQ(line.FCount, 0);
  EXPECT_EQ(line.FText, "");
  EXPECT_FALSE(line.AddByte(0x43, TViewStyle::Kanji));
  EXPECT_EQ(line.FText, "C");
}

struct TRowCase {
  const char* Name;
  TViewStyle Style;
  TViewMode Mode;
  std::vector<CaptureWord> Words;
  std::vector<std::string> Rows;  // rows 0, 1, ... as they end up
  int CurRow;
  int CurCol;
};

TEST_F(RingViewTest, LineEndBytesEndTheRowOnlyInTheirViewMode) {
  const TRowCase cases[] = {
      {"hex heap", TViewStyle::Hex, TViewMode::Heap, {Sd(0x41), Sd(0x0D)}, {"$41 $0D "}, 0, 2},
      {"hex cr",
       TViewStyle::Hex,
       TViewMode::Cr,
       {Sd(0x41), Sd(0x0D), Sd(0x42)},
       {"$41 ", "$42 "},
       1,
       1},
      {"hex cr, lf shown",
       TViewStyle::Hex,
       TViewMode::Cr,
       {Sd(0x0A), Sd(0x41)},
       {"$0A $41 "},
       0,
       2},
      {"ascii lf",
       TViewStyle::Ascii,
       TViewMode::Lf,
       {Sd(0x0D), Sd(0x0A), Rd(0x41)},
       {"CR  ", "A   "},
       1,
       1},
      {"kanji cr",
       TViewStyle::Kanji,
       TViewMode::Cr,
       {Sd(0x82), Sd(0xA0), Sd(0x0D), Sd(0x41)},
       {"\x82\xA0", "A"},
       1,
       1},
      {"dec line end first",
       TViewStyle::Dec,
       TViewMode::Lf,
       {Sd(0x0A), Sd(0x0A), Sd(0x07)},
       {"", "", "7   "},
       2,
       1},
      // The packet view starts no rows of its own: both directions share the row.
      {"packet",
       TViewStyle::Hex,
       TViewMode::SeparateTarget,
       {Sd(0x01), Rd(0x02), Sd(0x03)},
       {"$01 $02 $03 "},
       0,
       3},
      // Only the data byte counts: levels, errors and direction are not shown.
      {"flags", TViewStyle::Hex, TViewMode::Heap, {0x0038FF41, Rd(0x42)}, {"$41 $42 "}, 0, 2},
  };
  for (const TRowCase& c : cases) {
    FView.reset();
    FVars->SetViewStyle(static_cast<std::uint8_t>(c.Style));
    FVars->ViewMode = c.Mode;
    Feed(c.Words);
    for (std::size_t r = 0; r < c.Rows.size(); ++r)
      EXPECT_EQ(Text(static_cast<int>(r)), c.Rows[r]) << c.Name << ", row " << r;
    EXPECT_EQ(Text(static_cast<int>(c.Rows.size())), "") << c.Name;
    EXPECT_EQ(View().GetCurRow(), c.CurRow) << c.Name;
    EXPECT_EQ(View().GetCurCol(), c.CurCol) << c.Name;
  }
}

struct TWidthCase {
  TViewStyle Style;
  int RingCol;
  int FirstRow;  // entries of the first row after 40 bytes
};

TEST_F(RingViewTest, RowsEndAfterSixteenEntriesOrAtTheRingWidth) {
  const TWidthCase cases[] = {
      {TViewStyle::Hex, 80, 16},
      {TViewStyle::Dec, 80, 16},
      {TViewStyle::Ascii, 80, 16},
      {TViewStyle::Kanji, 80, 16},
      {TViewStyle::KanjiBin, 80, 16},
      {TViewStyle::Hex, 8, 8},
      {TViewStyle::Dec, 8, 8},
      {TViewStyle::Ascii, 8, 8},
      {TViewStyle::Kanji, 8, 16},
      {TViewStyle::KanjiBin, 8, 16},
      {TViewStyle::Hex, 16, 16},
      {TViewStyle::Hex, 1, 1},
      // A width of 0 or less ends a row at every byte.
      {TViewStyle::Hex, 0, 1},
      {TViewStyle::Kanji, 0, 16},
  };
  for (const TWidthCase& c : cases) {
    FView.reset();
    FVars->SetViewStyle(static_cast<std::uint8_t>(c.Style));
    FVars->RingCol = c.RingCol;
    FeedBytes(40);
    const std::string where = "style " + std::to_string(static_cast<int>(c.Style)) + " width " +
                              std::to_string(c.RingCol);
    EXPECT_EQ(Entries(0), c.FirstRow) << where;
    EXPECT_EQ(Entries(1), c.FirstRow) << where;
    const int row = 40 / c.FirstRow % 24;
    EXPECT_EQ(View().GetCurRow(), row) << where;
    EXPECT_EQ(Entries(row), 40 % c.FirstRow) << where;
    EXPECT_EQ(View().GetCurCol(), 40 % c.FirstRow) << where;
  }
}

TEST_F(RingViewTest, TheRowAfterTheLastIsRowZeroEmptiedFirst) {
  FeedBytes(23 * 16 + 5);
  EXPECT_EQ(View().GetCurRow(), 23);
  EXPECT_EQ(Entries(23), 5);
  FeedBytes(11);  // row 23 full: back to row 0, which is emptied
  EXPECT_EQ(View().GetCurRow(), 0);
  EXPECT_EQ(View().GetCurCol(), 0);
  EXPECT_EQ(Text(0), "");
  EXPECT_EQ(Entries(1), 16);
  EXPECT_EQ(Entries(23), 16);
  View().AddWord(Sd(0x77));
  EXPECT_EQ(Text(0), "$77 ");
  EXPECT_EQ(Entries(1), 16);

  // Row 0 is the one highlighted now, row 23 is not.
  View().Paint();
  const QImage image = Shown();
  const int right = image.width() - 1;
  EXPECT_EQ(image.pixel(right, 0), kGreen);
  EXPECT_EQ(image.pixel(right, kRowHeight - 1), kGreen);
  EXPECT_EQ(image.pixel(right, kRowHeight), kWhite);
  EXPECT_EQ(image.pixel(right, 23 * kRowHeight + 8), kWhite);
}

struct TRowCountCase {
  int RingRow;
  int Rows;  // rows in use
};

TEST_F(RingViewTest, RowCountsBeyondTheHundredRowsAreCutAndNoneGiveNoRows) {
  const TRowCountCase cases[] = {{1, 1},      {3, 3}, {100, 100}, {101, 100},
                                 {5000, 100}, {0, 0}, {-4, 0}};
  for (const TRowCountCase& c : cases) {
    FView.reset();
    FTarget.GetCanvas().FillRect({0, 0, 2600, 1700});
    FVars->RingRow = c.RingRow;
    EXPECT_EQ(View().GetBitmap().Height(), c.Rows * kRowHeight) << c.RingRow;
    FeedBytes(250 * 16 + 3);
    const int expected = c.Rows == 0 ? 0 : 250 % c.Rows;
    EXPECT_EQ(View().GetCurRow(), expected) << c.RingRow;
    if (c.Rows > 0) {
      EXPECT_EQ(Entries(expected), 3) << c.RingRow;
    }
    View().Paint();
    // Without rows nothing reaches the target.
    EXPECT_EQ(CountOtherThan(FTarget.Image(), QRect(0, 0, 2600, 1700), kRed) == 0, c.Rows == 0)
        << c.RingRow;
  }
}

TEST_F(RingViewTest, WordsOtherThanDataLeaveTheViewAsItIs) {
  FeedBytes(3);
  View().Paint();
  (void)View().GetBitmap().TakeChangedRect();
  const std::vector<CaptureWord> others{Idle(5),
                                        Idle(0),
                                        MinuteStamp(12, 25, 13, 7),
                                        SecondStamp(25, 13, 7, 59),
                                        kOther,
                                        0xCF000001,
                                        0x07000000,
                                        0x0100000D,
                                        0xFF000041};
  Feed(others);
  EXPECT_EQ(Text(0), "$00 $01 $02 ");
  EXPECT_EQ(View().GetCurCol(), 3);
  // Not even a repaint.
  View().Paint();
  EXPECT_EQ(View().GetBitmap().ChangedRect(), (platform::Rect{}));
}

TEST_F(RingViewTest, PaintRedrawsOnlyAfterAWordAndAlwaysCopiesTheBitmap) {
  const int width = View().GetBitmap().Width();
  const int height = View().GetBitmap().Height();
  (void)View().GetBitmap().TakeChangedRect();
  // Scribble over the target: the next paint copies the bitmap again without redrawing it.
  FTarget.GetCanvas().SetBrushColor(platform::clRed);
  FTarget.GetCanvas().FillRect({0, 0, width, height});
  View().Paint();
  EXPECT_EQ(View().GetBitmap().ChangedRect(), (platform::Rect{}));
  EXPECT_EQ(FTarget.Image().copy(0, 0, width, height), Shown());
  View().Paint();
  EXPECT_EQ(View().GetBitmap().ChangedRect(), (platform::Rect{}));

  View().AddWord(Sd(0x41));
  View().Paint();
  EXPECT_EQ(View().GetBitmap().TakeChangedRect(), (platform::Rect{0, 0, width, height}));
  EXPECT_EQ(FTarget.Image().copy(0, 0, width, height), Shown());
  View().Paint();
  EXPECT_EQ(View().GetBitmap().ChangedRect(), (platform::Rect{}));
}

struct TSizeCase {
  TViewStyle Style;
  int FontSize;
  int RingCol;
  int RingRow;
  int CharWidth;
  int RowHeight;
  int Width;
  int Height;
};

TEST_F(RingViewTest, ResetSizesTheBitmapFromFontFormatAndRingSize) {
  const TSizeCase cases[] = {
      {TViewStyle::Hex, 12, 80, 24, 8, 16, 80 * 8 * 3, 24 * 16},
      {TViewStyle::Dec, 12, 80, 24, 8, 16, 80 * 8 * 4, 24 * 16},
      {TViewStyle::Ascii, 12, 80, 24, 8, 16, 80 * 8 * 4, 24 * 16},
      {TViewStyle::Kanji, 12, 80, 24, 8, 16, 80 * 8, 24 * 16},
      {TViewStyle::KanjiBin, 12, 80, 24, 8, 16, 80 * 8, 24 * 16},
      {TViewStyle::Hex, 9, 10, 5, 6, 12, 10 * 6 * 3, 5 * 12},
      {TViewStyle::Dec, 30, 16, 2, 20, 40, 16 * 20 * 4, 2 * 40},
      {static_cast<TViewStyle>(9), 12, 80, 1, 8, 16, 80 * 8, 16},
      // Nonsense from an edited settings file: no width, or a width cut to what can be allocated.
      {TViewStyle::Hex, 12, 0, 24, 8, 16, 0, 24 * 16},
      {TViewStyle::Hex, 12, -80, 24, 8, 16, 0, 24 * 16},
      {TViewStyle::Dec, 12, 1000000000, 24, 8, 16, 8192, 24 * 16},
  };
  for (const TSizeCase& c : cases) {
    FVars->SetViewStyle(static_cast<std::uint8_t>(c.Style));
    FVars->DisplayFontSize = c.FontSize;
    FVars->RingCol = c.RingCol;
    FVars->RingRow = c.RingRow;
    View().Reset();
    const std::string where = "style " + std::to_string(static_cast<int>(c.Style)) + " font " +
                              std::to_string(c.FontSize) + " width " + std::to_string(c.RingCol);
    EXPECT_EQ(View().CharWidth(), c.CharWidth) << where;
    EXPECT_EQ(View().RowHeight(), c.RowHeight) << where;
    EXPECT_EQ(View().GetBitmap().Width(), c.Width) << where;
    EXPECT_EQ(View().GetBitmap().Height(), c.Height) << where;
  }
}

TEST_F(RingViewTest, AFontSizeBeyondTheLineMetricsBoundCountsAsThatBound) {
  FVars->RingRow = 3;
  FVars->DisplayFontSize = CDrawParameter::kLargestFontSize;
  View().Reset();
  const int rowHeight = View().RowHeight();
  EXPECT_EQ(rowHeight, 13333);
  for (const int size : {2000000000, -2000000000, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(size);
    FVars->DisplayFontSize = size;
    View().Reset();
    EXPECT_EQ(View().RowHeight(), rowHeight);
    FeedBytes(40);
    View().Paint();
    EXPECT_EQ(View().GetBitmap().Height(), 8192);
  }
}

TEST_F(RingViewTest, ResetAfterChangingToDecEmptiesEveryRowAndWidensTheBitmap) {
  FeedBytes(5 * 16 + 7);
  View().Paint();
  EXPECT_EQ(View().GetBitmap().Width(), 80 * kCharWidth * 3);
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Dec));
  View().Reset();
  EXPECT_EQ(View().GetBitmap().Width(), 80 * kCharWidth * 4);
  EXPECT_EQ(View().GetCurRow(), 0);
  EXPECT_EQ(View().GetCurCol(), 0);
  for (int r = 0; r < CRingView::kMaxRows; ++r)
    EXPECT_EQ(Entries(r), 0) << r;
  // Reset paints at once: an empty screen with row 0 highlighted, on the target too.
  const QImage image = Shown();
  EXPECT_EQ(CountOtherThan(image, QRect(0, 0, image.width(), kRowHeight), kGreen), 0);
  EXPECT_EQ(CountOtherThan(image, QRect(0, kRowHeight, image.width(), 23 * kRowHeight), kWhite), 0);
  EXPECT_EQ(FTarget.Image().copy(0, 0, image.width(), image.height()), image);
  View().AddWord(Sd(200));
  EXPECT_EQ(Text(0), "200 ");
}

// A view of three rows, eight bytes wide: row 0 full, row 1 being filled, row 2 empty.
TEST_F(RingViewTest, DrawsTheRowsWithTheCurrentRowHighlighted) {
  FVars->RingCol = 8;
  FVars->RingRow = 3;
  Feed({Sd(0x41), Rd(0x0D), Sd(0x00), Sd(0xFF), Rd(0x7E), Sd(0x20), Sd(0x31), Sd(0x32), Rd(0xA5),
        Idle(9), Sd(0x5A), Sd(0x0A)});
  View().Paint();
  const QImage image = Shown();
  ASSERT_EQ(image.size(), QSize(8 * kCharWidth * 3, 3 * kRowHeight));
  EXPECT_TRUE(MatchesImage(image, "analysis", "ring_hex_rows"));
  // Ink only where there is text; the rest of each band keeps its colour.
  const int text1 = 3 * 4 * kCharWidth;  // row 1: three entries
  EXPECT_GT(CountOtherThan(image, QRect(0, 0, image.width(), kRowHeight), kWhite), 100);
  EXPECT_GT(CountOtherThan(image, QRect(0, kRowHeight, text1, kRowHeight), kGreen), 50);
  EXPECT_EQ(
      CountOtherThan(image, QRect(text1, kRowHeight, image.width() - text1, kRowHeight), kGreen),
      0);
  EXPECT_EQ(CountOtherThan(image, QRect(0, 2 * kRowHeight, image.width(), kRowHeight), kWhite), 0);
  // Copied to the target at (0, 0); the rest of the target is not painted.
  EXPECT_EQ(FTarget.Image().copy(0, 0, image.width(), image.height()), image);
  EXPECT_EQ(CountOtherThan(FTarget.Image(), QRect(image.width(), 0, 100, 100), kRed), 0);
  EXPECT_EQ(CountOtherThan(FTarget.Image(), QRect(0, image.height(), 100, 100), kRed), 0);
}

// On a target of another pixel ratio, as after a move to another screen, the rows are drawn
// again at its pixels in the same logical places, the words kept.
TEST_F(RingViewTest, FollowsThePixelRatioOfItsTarget) {
  FVars->RingCol = 8;
  FVars->RingRow = 3;
  Feed({Sd(0x41), Rd(0x0D), Sd(0x00), Sd(0xFF), Rd(0x7E)});
  View().Paint();
  const QImage one = Shown();
  FTarget.SetPixelRatio(2.0);
  View().Paint();
  const QImage two = Shown();
  EXPECT_EQ(View().GetBitmap().Width(), one.width());
  EXPECT_EQ(two.size(), one.size() * 2);
  EXPECT_EQ(two.devicePixelRatio(), 2.0);
  EXPECT_EQ(View().GetLine(0).FCount, 5);
  // The highlighted row in the same logical band; the text drawn anew, not doubled.
  const QRect band(0, 0, two.width(), 2 * kRowHeight);
  const QRect below(0, 2 * kRowHeight, two.width(), two.height() - 2 * kRowHeight);
  EXPECT_GT(CountOtherThan(two, band, kWhite), band.width() * band.height() / 2);
  EXPECT_EQ(CountOtherThan(two, below, kWhite), 0);
  EXPECT_NE(two, one.scaled(one.size() * 2));
  FTarget.SetPixelRatio(1.0);
  View().Paint();
  EXPECT_EQ(Shown(), one);
}

TEST_F(RingViewTest, AsciiAndShiftJisRowsShowNamesAndCharacters) {
  FVars->RingCol = 8;
  FVars->RingRow = 2;
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Ascii));
  Feed({Sd(0x41), Sd(0x0D), Sd(0x20), Sd(0xE9), Sd(0x7F)});
  View().Paint();
  EXPECT_TRUE(MatchesImage(Shown(), "analysis", "ring_ascii_rows"));

  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Kanji));
  View().Reset();
  // "あ" as one character, then a lead byte cut off by the end of the row.
  Feed({Sd(0x82), Rd(0xA0), Sd(0x41)});
  for (int i = 0; i < 12; ++i)
    View().AddWord(Sd(0x30 + static_cast<std::uint32_t>(i % 10)));
  View().AddWord(Sd(0x88));
  View().AddWord(Sd(0x9F));
  View().Paint();
  EXPECT_EQ(Text(0),
            "\x82\xA0"
            "A012345678901\x88");
  EXPECT_EQ(Text(1), "\x9F");
  EXPECT_TRUE(MatchesImage(Shown(), "analysis", "ring_kanji_rows"));
}

// The ring view on a real paint box, as the main window shows it.
TEST_F(RingViewTest, ShowsOnThePaintBoxAndRepaintsOnlyWhatChanged) {
  platform::PaintBox box;
  box.resize(2000, 450);
  box.show();
  for (int i = 0; i < 200 && !(box.windowHandle() && box.windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(box.windowHandle()->isExposed());
  test_support::PaintRecorder recorder(box);
  CRingView view(&box.GetCanvas());
  const QRect bitmap(0, 0, 1920, 24 * kRowHeight);
  ASSERT_TRUE(recorder.WaitForPaint());
  (void)recorder.Take();

  view.AddWord(Sd(0x41));
  view.Paint();
  ASSERT_TRUE(recorder.WaitForPaint());
  EXPECT_TRUE(test_support::United(recorder.Take()).contains(bitmap));
  const QImage grabbed = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(grabbed.copy(bitmap), view.GetBitmap().Image());
  (void)recorder.Take();  // the grab's own paint

  // Nothing new: nothing to repaint.
  view.Paint();
  view.AddWord(Idle(10));
  view.Paint();
  EXPECT_TRUE(recorder.Take().empty());
}

// The normal sink in the ring display mode feeds the view; in the normal mode it does not.
class RingSinkTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    test_support::EnsureGuiApp();
    FVars->DisplayFontSize = 12;
    FVars->RingCol = 80;
    FVars->RingRow = 24;
    FRing = std::make_unique<CRingMemory>();
    gRingMemory = FRing.get();
    FView = std::make_unique<CRingView>(nullptr);
    gRingView = FView.get();
  }
  void TearDown() override {
    gRingView = nullptr;
    FView.reset();
    gRingMemory = nullptr;
    FRing.reset();
    CaptureFixture::TearDown();
  }

  std::unique_ptr<CRingMemory> FRing;
  std::unique_ptr<CRingView> FView;
};

TEST_F(RingSinkTest, RingModeWordsReachTheViewAndNormalOnesDoNot) {
  Feed({Sd(0x10)});
  EXPECT_EQ(FView->GetLine(0).FText, "");
  FVars->DispMode = TDispMode::Ring;
  Feed({Sd(0x41), Idle(3), Rd(0x42)});
  EXPECT_EQ(FView->GetLine(0).FText, "$41 $42 ");
  EXPECT_EQ(FRing->FCount, 3);
  // Leaving the ring mode: the ring's words go to the store, the view keeps its rows.
  FVars->DispMode = TDispMode::Normal;
  gLogAnalyzer->MergeRing();
  EXPECT_EQ(gVMemory->Count(), 4);
  Feed({Sd(0x43)});
  EXPECT_EQ(FView->GetLine(0).FText, "$41 $42 ");
}

// The store's write error set: the first page evicted to the page file fails while files may
// not grow.
class RingSinkWriteErrorTest : public RingSinkTest {
 protected:
  void SetUp() override {
    RingSinkTest::SetUp();
    {
      const testsupport::FileSizeLimit none(0);
      Feed(std::vector<CaptureWord>(11 * kPage, Sd('x')));
    }
    ASSERT_TRUE(gVMemory->WriteError());
    ASSERT_EQ(gVMemory->Count(), 11 * kPage);
  }
  static constexpr std::int32_t kPage = 32768;
};

TEST_F(RingSinkWriteErrorTest, RingModeWordsReachTheRingAndTheViewDespiteTheStoresError) {
  FVars->DispMode = TDispMode::Ring;
  Feed({Sd(0x41), Idle(3), Rd(0x42), Sd(0x43)});
  EXPECT_EQ(FRing->FCount, 4);
  EXPECT_EQ(FView->GetLine(0).FText, "$41 $42 $43 ");
  EXPECT_EQ(FView->GetCurCol(), 3);
  // The store took none of them.
  EXPECT_EQ(gVMemory->Count(), 11 * kPage);
  EXPECT_EQ(gNextWordIndex, 11 * kPage);
}

TEST_F(RingSinkWriteErrorTest, TheMergeAppendsTheRingEvenWhileTheStoresErrorIsSet) {
  FVars->DispMode = TDispMode::Ring;
  const std::vector<CaptureWord> ring{Sd(1), Rd(2), Idle(5), Sd(3)};
  Feed(ring);
  FVars->DispMode = TDispMode::Normal;
  {
    const testsupport::FileSizeLimit none(0);
    gLogAnalyzer->MergeRing();
  }
  // Every ring word is stored after the others, in order, and split into the lines once;
  // the flag stays, so words arriving now are dropped again.
  ASSERT_EQ(gVMemory->Count(), 11 * kPage + 4);
  for (std::int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(gVMemory->GetWord(11 * kPage + i), ring[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(gVMemory->GetWord(0), Sd('x'));
  EXPECT_EQ(gNextWordIndex, 11 * kPage + 4);
  EXPECT_TRUE(gVMemory->WriteError());
  Feed({Sd(9)});
  EXPECT_EQ(gVMemory->Count(), 11 * kPage + 4);
  EXPECT_EQ(gNextWordIndex, 11 * kPage + 4);
}

}  // namespace
