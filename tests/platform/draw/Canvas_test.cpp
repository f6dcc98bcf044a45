/*
 * Tests Canvas drawing on a Bitmap by reading the pixels back. The areas covered are colours given
 * as blue-green-red values, fills and frames that leave out their right and bottom edges, dotted
 * pens, copies within one image and between images, text cells, resizing, drawing one bitmap onto
 * another and saving BMP files. Most tests draw on a 12 x 8 bitmap that starts white and compare
 * it as a text picture with one letter per colour from kLetters. CopyTest paints each row a colour
 * that RowOf turns back into the row's number, so after a copy every pixel shows which row it came
 * from.
 */
#include "platform/draw/Canvas.h"

#include "platform/draw/Bitmap.h"
#include "platform/files/FileStream.h"
#include "support/DarkPalette.h"
#include "support/GuiApp.h"
#include "support/ImageText.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::Bitmap;
using platform::Canvas;
using test_support::CountOtherThan;
using test_support::ImageText;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// Colours missing from this map cannot be drawn as letters, so pictures compared through it use
// only these four colours.
const std::map<QRgb, char> kLetters{{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kGreen, 'g'}};

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    FBitmap.SetSize(12, 8);
  }
  [[nodiscard]] std::string Picture() {
    return ImageText(FBitmap.Image(), QRect(0, 0, 12, 8), kLetters);
  }

  Bitmap FBitmap;
  // FBitmap is declared first so that it is built before this reference to its canvas is bound.
  Canvas& FCanvas = FBitmap.GetCanvas();
};

// The low byte is red and the high byte blue. For example, 0x80C0FF gives red FF, green C0 and
// blue 80, which is 0xFFFFC080.
TEST_F(CanvasTest, ColoursAreBlueGreenRedValues) {
  struct Case {
    platform::Color color;
    QRgb rgb;
  } cases[] = {
      {0x0000FF, kRed},        {0x00FF00, kGreen},      {0xFF0000, kBlue},
      {0x80C0FF, 0xFFFFC080u}, {0xC0FFC0, 0xFFC0FFC0u}, {0x8080FF, 0xFFFF8080u},
  };
  for (const Case& c : cases) {
    FCanvas.SetBrushColor(c.color);
    FCanvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(FBitmap.Image().pixel(0, 0), c.rgb) << std::hex << c.color;
  }
  FCanvas.SetBrushColor(platform::clBtnFace);
  FCanvas.FillRect({0, 0, 1, 1});
  // clBtnFace is not a fixed value here and takes the button colour of the application palette.
  EXPECT_EQ(FBitmap.Image().pixel(0, 0), QGuiApplication::palette().color(QPalette::Button).rgb());
}

TEST_F(CanvasTest, TheButtonFaceStaysTheClassicLightOneUnderADarkPalette) {
  const auto face = [&] {
    FCanvas.SetBrushColor(platform::clBtnFace);
    FCanvas.FillRect({0, 0, 1, 1});
    return FBitmap.Image().pixel(0, 0);
  };
  const QRgb light = face();
  EXPECT_EQ(light, 0xFFEFEFEFu);
  // While the dark palette is in force, the button face must still be the light value taken before
  // it.
  const test_support::DarkPalette dark;
  EXPECT_EQ(face(), light);
  // Every other value is its own colour, whatever the palette.
  FCanvas.SetBrushColor(platform::clBlack);
  FCanvas.FillRect({0, 0, 1, 1});
  EXPECT_EQ(FBitmap.Image().pixel(0, 0), kBlack);
}

TEST_F(CanvasTest, RectanglesLeaveOutTheirRightAndBottomEdges) {
  FCanvas.SetBrushColor(platform::clRed);
  // The rectangle 1,1 to 4,3 fills columns 1 to 3 of rows 1 and 2, because the right and bottom
  // edges are left out.
  FCanvas.FillRect({1, 1, 4, 3});
  FCanvas.SetBrushColor(0x00FF00);
  FCanvas.SetPenColor(platform::clBlack);
  // The corners are put in order first, giving a black frame over columns 5 to 10 and rows 2 to 6,
  // filled with the green brush.
  FCanvas.Rectangle(11, 7, 5, 2);  // corners in the other order
  FCanvas.Rectangle(0, 6, 4, 7);   // one row high: the frame alone
  // A rectangle of zero width and one with its corners swapped both draw nothing.
  FCanvas.FillRect({3, 4, 3, 6});  // empty
  FCanvas.FillRect({2, 5, 1, 4});  // inverted
  EXPECT_EQ(Picture(),
            "............\n"
            ".rrr........\n"
            ".rrr.######.\n"
            ".....#gggg#.\n"
            ".....#gggg#.\n"
            ".....#gggg#.\n"
            "####.######.\n"
            "............\n");
}

TEST_F(CanvasTest, DottedFrameSetsEveryOtherPixelClockwiseOverTheBrush) {
  FCanvas.SetBrushColor(0x00FF00);
  FCanvas.SetPenColor(platform::clRed);
  FCanvas.SetPenStyle(platform::PenStyle::Dot);
  // The frame covers columns 1 to 7 and rows 1 to 5. Its pixels are counted round from the top
  // left, and only the even places take the red pen, which gives the alternating pattern in the
  // picture.
  FCanvas.Rectangle(1, 1, 8, 6);
  FCanvas.SetPenStyle(platform::PenStyle::Solid);
  FCanvas.SetPenColor(platform::clBlack);
  // With a solid pen, a 3 x 3 frame is drawn at columns 9 to 11, with one brush pixel inside it.
  FCanvas.Rectangle(9, 1, 12, 4);
  // Round the 7 x 5 frame: top 0-6, right 7-10, bottom 11-16, left 17-19.
  EXPECT_EQ(Picture(),
            "............\n"
            ".rgrgrgr.###\n"
            ".ggggggg.#g#\n"
            ".rgggggr.###\n"
            ".ggggggg....\n"
            ".rgrgrgr....\n"
            "............\n"
            "............\n");
}

TEST_F(CanvasTest, FrameRectUsesTheBrush) {
  FCanvas.SetBrushColor(platform::clRed);
  FCanvas.FrameRect({0, 0, 4, 3});
  // A frame one pixel wide and one high is that single pixel.
  FCanvas.FrameRect({5, 0, 6, 1});
  EXPECT_EQ(ImageText(FBitmap.Image(), QRect(0, 0, 7, 4), kLetters),
            "rrrr.r.\n"
            "r..r...\n"
            "rrrr...\n"
            ".......\n");
}

// Rows 0 to 7 in eight colours: moving the picture shows from where each row came.
class CopyTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    for (int y = 0; y < 8; ++y) {
      // Row y has green 0x10 times y plus 1. For example, row 2 is 0x303030, and RowOf reads 0x30
      // / 0x10 - 1, which is 2.
      FCanvas.SetBrushColor(static_cast<platform::Color>(0x101010 * (y + 1)));
      FCanvas.FillRect({0, y, 12, y + 1});
    }
    FCanvas.SetBrushColor(platform::clRed);
    FCanvas.FillRect({0, 0, 1, 8});  // a marker column
  }
  [[nodiscard]] int RowOf(int x, int y) {
    return static_cast<int>(qGreen(FBitmap.Image().pixel(x, y)) / 0x10) - 1;
  }
};

TEST_F(CopyTest, OverlappingMoveReadsTheWholeSourceFirst) {
  // The first rectangle is the target: rows 3 to 7 get rows 0 to 4. Copying in place from the top
  // would copy rows that were already overwritten, so row 6 would show row 0 instead of row 3.
  FCanvas.CopyRect({0, 3, 12, 8}, FCanvas, {0, 0, 12, 5});  // down by 3
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(RowOf(5, y), y < 3 ? y : y - 3) << y;
  // After the first move the rows read 0 1 2 0 1 2 3 4. Rows 0 to 5 now take rows 2 to 7, and rows
  // 6 and 7 are left as they were, which gives the expected list.
  FCanvas.CopyRect({0, 0, 12, 6}, FCanvas, {0, 2, 12, 8});  // up by 2
  const int rows[] = {2, 0, 1, 2, 3, 4, 3, 4};
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(RowOf(5, y), rows[y]) << y;
}

// A move down within one image goes in blocks as high as the move: every distance, a last block
// cut short included, leaves each row where the move puts it.
TEST_F(CopyTest, AMoveDownOfAnyDistanceKeepsEveryRow) {
  for (const int distance : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(distance);
    // SetUp is called again so that each distance starts from the untouched striped picture.
    SetUp();
    FCanvas.CopyRect({0, distance, 12, 8}, FCanvas, {0, 0, 12, 8 - distance});
    for (int y = 0; y < 8; ++y)
      EXPECT_EQ(RowOf(5, y), y < distance ? y : y - distance) << y;
  }
}

// A view scrolls its picture by whole moves many times in one direction and back, and changes
// its size between; each row ends where moving the rows one by one would put it, at ratio 1 and
// 2. Every row of the picture carries its own number as its colour; each move's new rows get new
// numbers, as a view draws the lines that come in.
TEST(ScrollTest, LongScrollsEachWayKeepEveryRowWhereTheMovesPutIt) {
  test_support::EnsureGuiApp();
  struct Run {
    int Distance;
    int Steps;
    int NewHeight;  // 0: the size stays
  };
  const Run runs[] = {{1, 60, 0},   {-1, 90, 0}, {3, 25, 0},   {-2, 40, 52}, {5, 30, 0},
                      {-4, 20, 31}, {2, 70, 0},  {-7, 12, 40}, {20, 6, 0},   {-21, 6, 0}};
  constexpr int kWidth = 12;
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    Bitmap bitmap;
    bitmap.SetPixelRatio(ratio);
    bitmap.SetSize(kWidth, 40);
    Canvas& canvas = bitmap.GetCanvas();
    // The model moves its entries the same way as the canvas and paints new rows with new colours,
    // so every row has its own colour and any mix-up shows.
    std::vector<platform::Color> rows;  // the model: the colour each row shows
    platform::Color next = 1;
    const auto paint = [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        rows[static_cast<std::size_t>(y)] = next;
        canvas.SetBrushColor(next++);
        canvas.FillRect({0, y, kWidth, y + 1});
      }
    };
    rows.resize(40);
    paint(0, 40);
    int step = 0;
    for (const Run& run : runs) {
      if (run.NewHeight != 0) {
        bitmap.SetSize(kWidth, run.NewHeight);
        // Rows that a growing bitmap adds are white in the model, matching a resize that whitens
        // what it adds.
        rows.resize(static_cast<std::size_t>(run.NewHeight), platform::clWhite);
      }
      const int height = bitmap.Height();
      for (int i = 0; i < run.Steps; ++i, ++step) {
        const int d = run.Distance;
        if (d > 0) {
          // A positive distance moves the picture down by d, and copy_backward mirrors that in the
          // model before the top d rows are painted fresh.
          canvas.CopyRect({0, d, kWidth, height}, canvas, {0, 0, kWidth, height - d});
          std::copy_backward(rows.begin(), rows.end() - d, rows.end());
          paint(0, d);
        } else {
          // A negative distance moves the picture up, and the bottom -d rows are painted fresh.
          canvas.CopyRect({0, 0, kWidth, height + d}, canvas, {0, -d, kWidth, height});
          std::copy(rows.begin() - d, rows.end(), rows.begin());
          paint(height + d, height);
        }
        const QImage image = bitmap.Image();
        ASSERT_EQ(image.height(), static_cast<int>(height * ratio));
        for (int y = 0; y < image.height(); ++y) {
          // At ratio 2 every row covers two image rows, so y / ratio finds the model row. The
          // first and last columns are checked.
          const QRgb want = platform::SurfaceColor(rows[static_cast<std::size_t>(y / ratio)]).rgb();
          for (const int x : {0, image.width() - 1})
            ASSERT_EQ(image.pixel(x, y), want) << "step " << step << " row " << y;
        }
      }
    }
  }
}

TEST_F(CopyTest, AnImageHandedOutEarlierKeepsItsPixels) {
  const QImage shown = FBitmap.Image();  // as a window would hold it until it paints
  FCanvas.CopyRect({0, 3, 12, 8}, FCanvas, {0, 0, 12, 5});
  // The image taken before the copy must still show row 7 there, even though the bitmap now shows
  // row 4.
  EXPECT_EQ(qGreen(shown.pixel(5, 7)) / 0x10 - 1, 7);
  EXPECT_EQ(RowOf(5, 7), 4);
}

TEST_F(CopyTest, OverlappingSidewaysMoveKeepsEveryPixel) {
  // Columns 2 to 11 take columns 0 to 9. The red marker lands on column 2 and also stays on column
  // 0, and column 3 shows the stripe that column 1 had.
  FCanvas.CopyRect({2, 0, 12, 8}, FCanvas, {0, 0, 10, 8});  // right by 2
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(FBitmap.Image().pixel(0, y), kRed);
    EXPECT_EQ(FBitmap.Image().pixel(2, y), kRed);
    EXPECT_NE(FBitmap.Image().pixel(3, y), kRed);
    EXPECT_EQ(RowOf(3, y), y);
  }
  // Column 0 takes column 3, which is a plain stripe, so no red is left in it.
  FCanvas.CopyRect({0, 0, 9, 8}, FCanvas, {3, 0, 12, 8});  // left by 3: the marker goes
  for (int y = 0; y < 8; ++y)
    EXPECT_NE(FBitmap.Image().pixel(0, y), kRed);
}

TEST_F(CopyTest, CopyFromAnotherBitmapIsClippedOrStretched) {
  Bitmap other;
  other.SetSize(2, 2);
  other.GetCanvas().SetBrushColor(platform::clBlack);
  other.GetCanvas().FillRect({0, 0, 1, 1});
  // Only the part inside both bitmaps is copied. Pixel 10,6 gets the black source pixel, and 11,6
  // and 11,7 get the source's white ones.
  FCanvas.CopyRect({10, 6, 14, 10}, other.GetCanvas(), {0, 0, 4, 4});  // beyond both
  EXPECT_EQ(FBitmap.Image().pixel(10, 6), kBlack);
  EXPECT_EQ(FBitmap.Image().pixel(11, 6), kWhite);
  EXPECT_EQ(FBitmap.Image().pixel(11, 7), kWhite);
  // A target twice the size of the source turns each source pixel into a 2 x 2 block.
  FCanvas.CopyRect({4, 0, 8, 4}, other.GetCanvas(), {0, 0, 2, 2});  // twice the size
  EXPECT_EQ(ImageText(FBitmap.Image(), QRect(4, 0, 4, 4), kLetters),
            "##..\n"
            "##..\n"
            "....\n"
            "....\n");
}

TEST_F(CanvasTest, TextCellIsItsAdvanceWideAndTheFontHeightHigh) {
  FCanvas.SetFontHeight(20);
  EXPECT_EQ(FCanvas.FontHeight(), 20);
  EXPECT_EQ(FCanvas.TextHeight("A"), 20);
  // With height 20, a full-width character is 20 wide and a half-width one 10.
  EXPECT_EQ(FCanvas.TextWidth("\x81\xA1"), 20);  // full width: one em
  EXPECT_EQ(FCanvas.TextWidth("AB"), 20);        // half width each
  EXPECT_EQ(FCanvas.TextWidth("\x82\xA0\xB1"), 30);
  EXPECT_EQ(FCanvas.TextWidth(""), 0);

  FBitmap.SetSize(60, 40);
  FCanvas.SetBrushColor(0xFF0000);
  FCanvas.SetFontColor(platform::clRed);
  // The brush value 0xFF0000 is blue, so the 20 x 20 cell at 10,5 is blue from 10,5 through 29,24.
  // The checks at 30,5 and 10,25 lie just outside it.
  FCanvas.TextOut(10, 5, "\x81\xA1");  // a black square
  const QImage& image = FBitmap.Image();
  // The cell is filled with the brush and nothing outside it is touched.
  EXPECT_EQ(CountOtherThan(image, QRect(0, 0, 60, 40), kWhite),
            CountOtherThan(image, QRect(10, 5, 20, 20), kWhite));
  EXPECT_EQ(image.pixel(10, 5), kBlue);
  EXPECT_EQ(image.pixel(29, 24), kBlue);
  EXPECT_EQ(image.pixel(30, 5), kWhite);
  EXPECT_EQ(image.pixel(10, 25), kWhite);
  EXPECT_EQ(image.pixel(20, 15), kRed);  // the square's middle, in the font colour
}

TEST_F(CanvasTest, KanjiIsDrawnFromItsCodePageBytes) {
  FBitmap.SetSize(40, 20);
  FCanvas.SetFontHeight(16);
  // The glyph must leave more than 20 inked pixels in its 16 x 16 cell, and a different two-byte
  // code must give a different picture.
  FCanvas.TextOut(0, 0, "\x88\x9F");
  const int ink = CountOtherThan(FBitmap.Image(), QRect(0, 0, 16, 16), kWhite);
  EXPECT_GT(ink, 20);
  Bitmap other;
  other.SetSize(40, 20);
  other.GetCanvas().SetFontHeight(16);
  other.GetCanvas().TextOut(0, 0, "\x82\xA0");
  EXPECT_NE(FBitmap.Image(), other.Image());
}

TEST_F(CanvasTest, AnEmptyBitmapIgnoresDrawing) {
  Bitmap empty;
  Canvas& canvas = empty.GetCanvas();
  canvas.Rectangle(0, 0, 10, 10);
  canvas.FillRect({0, 0, 10, 10});
  canvas.TextOut(0, 0, "A");
  canvas.CopyRect({0, 0, 4, 4}, FCanvas, {0, 0, 4, 4});
  FCanvas.CopyRect({0, 0, 4, 4}, canvas, {0, 0, 4, 4});
  // Drawing on a bitmap with no size does nothing. Its image stays null until both width and
  // height are above zero.
  empty.SetWidth(30);
  EXPECT_EQ(empty.Width(), 30);
  EXPECT_EQ(empty.Height(), 0);
  EXPECT_TRUE(empty.Image().isNull());
  empty.SetHeight(2);
  EXPECT_EQ(empty.Image().size(), QSize(30, 2));
}

TEST_F(CanvasTest, ResizeKeepsThePixelsThatStayAndWhitensTheRest) {
  FCanvas.SetBrushColor(platform::clBlack);
  FCanvas.FillRect({0, 0, 12, 8});
  FBitmap.SetWidth(14);
  // Columns 12 and 13 are new and therefore white, and the rows past row 2 are dropped.
  FBitmap.SetHeight(3);
  EXPECT_EQ(ImageText(FBitmap.Image(), QRect(0, 0, 14, 3), kLetters),
            "############..\n"
            "############..\n"
            "############..\n");
}

TEST_F(CanvasTest, ResizingBackAndForthShowsOnlyThePixelsThatStayed) {
  // Each step paints the whole bitmap black, then resizes it: what was outside the old size is
  // white, whatever an earlier picture of the new size held there.
  struct Step {
    int Width;
    int Height;
    const char* Picture;
  };
  // For example, going from 6 x 4 to 12 x 8 shows black only in the kept 6 x 4 corner, even though
  // the bitmap was all black at 12 x 8 before.
  const Step steps[] = {
      {6, 4,
       "######\n"
       "######\n"
       "######\n"
       "######\n"},
      {12, 8,
       "######......\n"
       "######......\n"
       "######......\n"
       "######......\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"},
      {12, 3,
       "############\n"
       "############\n"
       "############\n"},
      {12, 8,
       "############\n"
       "############\n"
       "############\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"
       "............\n"},
      {5, 8,
       "#####\n"
       "#####\n"
       "#####\n"
       "#####\n"
       "#####\n"
       "#####\n"
       "#####\n"
       "#####\n"},
      {12, 8,
       "#####.......\n"
       "#####.......\n"
       "#####.......\n"
       "#####.......\n"
       "#####.......\n"
       "#####.......\n"
       "#####.......\n"
       "#####.......\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.Width << "x" << step.Height);
    FCanvas.SetBrushColor(platform::clBlack);
    FCanvas.FillRect({0, 0, FBitmap.Width(), FBitmap.Height()});
    FBitmap.SetSize(step.Width, step.Height);
    EXPECT_EQ(ImageText(FBitmap.Image(), QRect(0, 0, step.Width, step.Height), kLetters),
              step.Picture);
  }
}

TEST_F(CanvasTest, AnImageHandedOutEarlierKeepsItsPixelsThroughResizes) {
  FCanvas.SetBrushColor(platform::clBlack);
  FCanvas.FillRect({0, 0, 12, 8});
  const QImage shown = FBitmap.Image();
  FBitmap.SetSize(6, 4);
  FBitmap.SetSize(12, 8);
  // The image handed out keeps all of its black. The bitmap, after shrinking to 6 x 4 and growing
  // back, keeps black only in that corner.
  EXPECT_EQ(CountOtherThan(shown, shown.rect(), kBlack), 0);
  EXPECT_EQ(CountOtherThan(FBitmap.Image(), QRect(0, 0, 6, 4), kBlack), 0);
  EXPECT_EQ(CountOtherThan(FBitmap.Image(), QRect(6, 0, 6, 8), kWhite), 0);
}

TEST_F(CanvasTest, DrawPutsABitmapOnAnotherCanvas) {
  Bitmap source;
  source.SetSize(2, 1);
  source.GetCanvas().SetBrushColor(platform::clRed);
  source.GetCanvas().FillRect({1, 0, 2, 1});
  // Only the red pixel of the source is not white, and it lands at 4,2. The source's white pixel
  // is drawn as white over white.
  FCanvas.Draw(3, 2, source);
  EXPECT_EQ(FBitmap.Image().pixel(3, 2), kWhite);
  EXPECT_EQ(FBitmap.Image().pixel(4, 2), kRed);
  EXPECT_EQ(CountOtherThan(FBitmap.Image(), QRect(0, 0, 12, 8), kWhite), 1);
}

TEST_F(CanvasTest, SavesABmpFileAndReportsAFailure) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FCanvas.SetBrushColor(platform::clRed);
  FCanvas.FillRect({0, 0, 1, 1});
  const std::string name = dir.filePath("tmp.bmp").toStdString();
  FBitmap.SaveToFile(name);
  QImage loaded;
  ASSERT_TRUE(loaded.load(QString::fromStdString(name), "BMP"));
  EXPECT_EQ(loaded.size(), QSize(12, 8));
  EXPECT_EQ(loaded.pixel(0, 0), kRed);
  EXPECT_EQ(loaded.pixel(1, 0), kWhite);
  // When the target folder does not exist, saving throws platform::FileError.
  EXPECT_THROW(FBitmap.SaveToFile(dir.filePath("missing/tmp.bmp").toStdString()),
               platform::FileError);
}

TEST_F(CanvasTest, ABitmapOfMegabytesIsSavedWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Bitmap large;
  large.SetSize(1500, 700);
  Canvas& canvas = large.GetCanvas();
  // A different colour in each row, so that a row lost or repeated shows.
  for (int y = 0; y < 700; ++y) {
    // The low byte, red, is y and green is y times 37. Rows 256 apart share a colour, but each row
    // is filled from column y, so they still differ.
    canvas.SetBrushColor(static_cast<platform::Color>((y * 37) & 0xFF) << 8 | (y & 0xFF));
    canvas.FillRect({y % 1500, y, 1500, y + 1});
  }
  const std::string name = dir.filePath("large.bmp").toStdString();
  large.SaveToFile(name);
  QImage loaded;
  ASSERT_TRUE(loaded.load(QString::fromStdString(name), "BMP"));
  // The loaded file is converted to RGB32 before it is compared with the bitmap's image.
  EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), large.Image());
  // 1500 x 700 is 1,050,000 pixels. At three bytes each that is 3,150,000, just above 3 x 1024 x
  // 1024, so writing fewer bytes per pixel would fail this check.
  EXPECT_GT(QFileInfo(QString::fromStdString(name)).size(), 3 * 1024 * 1024);
}

}  // namespace
