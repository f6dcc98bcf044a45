#include "drawing/uCanvas.h"

#include "platform/draw/Bitmap.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterCanvas.h"
#include "support/GuiApp.h"
#include "support/ImageText.h"
#include "support/NoPrintServer.h"
#include "support/PlatformPrint.h"

#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::Rect;
using test_support::CountOtherThan;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kBlue = 0xFF0000FF;

TEST(CanvasRounding, NearestWithHalvesToEvenOnTheExtendedProduct) {
  const double twelfth = 1.0 / 12;  // the preview scale for FDivisor 12
  struct Case {
    std::int32_t value;
    double scale;
    std::int32_t device;
  } cases[] = {
      // Near halves: a double product would round 18 and 42 up to 2 and 4.
      {6, twelfth, 0},
      {18, twelfth, 1},
      {30, twelfth, 2},
      {42, twelfth, 3},
      {100, twelfth, 8},
      {-18, twelfth, -1},
      // Exact halves go to the even neighbour.
      {1, 0.5, 0},
      {3, 0.5, 2},
      {5, 0.5, 2},
      {7, 0.5, 4},
      {-3, 0.5, -2},
      {-5, 0.5, -2},
      {5, 0.25, 1},
      {6, 0.25, 2},
      {10, 0.25, 2},
      // Scale 1 passes every value unchanged.
      {0, 1.0, 0},
      {4151, 1.0, 4151},
      {-7, 1.0, -7},
      {1000, 1.0 / 6, 167},
      {4761, 1.0 / 25, 190},
  };
  for (const Case& c : cases)
    EXPECT_EQ(uCanvas::ScaleRound(c.value, c.scale), c.device) << c.value << " x " << c.scale;

  struct Back {
    std::int32_t device;
    double scale;
    std::int32_t logical;
  } back[] = {
      {2, twelfth, 24}, {1, twelfth, 12}, {0, twelfth, 0}, {3, 1.0 / 25, 75},
      {5, 2.0, 2},      {7, 2.0, 4},      {9, 1.0, 9},     {2, 1.0 / 3, 6},
  };
  for (const Back& b : back)
    EXPECT_EQ(uCanvas::UnscaleRound(b.device, b.scale), b.logical) << b.device << " / " << b.scale;
}

TEST(CanvasRounding, PreviewDivisorFloorsAndStaysAtLeastOne) {
  struct Case {
    std::int32_t dpi;
    std::int32_t ppi;
    double zoom;
    std::int32_t divisor;
  } cases[] = {
      {600, 96, 0.25, 25},
      {600, 96, 0.5, 12},  // 12.5
      {600, 96, 0.75, 8},
      {600, 96, 1.0, 6},
      {600, 96, 1.5, 4},
      {600, 96, 2.0, 3},
      {1200, 96, 0.5, 25},
      {150, 96, 2.0, 1},  // 0.78
      {300, 120, 2.5, 1},
      {600, 96, 0.1, 62},  // 62.4999..., not 62.5
      {600, 96, -1.0, 1},
      {600, 96, std::nan(""), 1},
      {600, 96, 0.0, std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(uCanvas::PreviewDivisor(c.dpi, c.ppi, c.zoom), c.divisor) << c.dpi << " " << c.zoom;
}

struct GeometryCase {
  const char* name;
  platform::PrinterMetrics metrics;
  std::int32_t printableWidth, printableHeight;
  platform::Point marginOrigin;
  Rect content, header, footer;
};

// The worked sheets and the odd resolutions, in printable coordinates.
const GeometryCase kGeometry[] = {
    {"A4 portrait 600 dpi",
     {4961, 7016, 100, 100, 600, 600, false},
     4761,
     6816,
     {410, 200},
     {410, 200, 4561, 6616},
     {410, 0, 4561, 200},
     {410, 6616, 4561, 6816}},
    {"A4 landscape 600 dpi",
     {7016, 4961, 100, 100, 600, 600, true},
     6816,
     4761,
     {200, 410},
     {200, 410, 6616, 4561},
     {200, 0, 6616, 410},
     {200, 4561, 6616, 4761}},
    // Half an inch of 601 dots is 301; the binding margin Ceil(511.7) = 512.
    {"601 dpi portrait, no offsets",
     {4969, 7025, 0, 0, 601, 601, false},
     4969,
     7025,
     {512, 301},
     {512, 301, 4668, 6724},
     {512, 0, 4668, 301},
     {512, 6724, 4668, 7025}},
    // my = Ceil(150.5) = 151, bound to Ceil(256.7) = 257 at the top; mx = 150.
    {"uneven offsets, 300 x 301 dpi, landscape",
     {3508, 2480, 40, 25, 300, 301, true},
     3428,
     2430,
     {110, 232},
     {110, 232, 3318, 2304},
     {110, 0, 3318, 232},
     {110, 2304, 3318, 2430}},
};

TEST(CanvasGeometry, MarginsBandsAndContentFromTheDeviceCapabilities) {
  CCanvas canvas(nullptr);
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.name);
    canvas.ApplyPrinterMetrics(c.metrics);
    EXPECT_EQ(canvas.GetPhysWidth(), c.metrics.PhysicalWidth);
    EXPECT_EQ(canvas.GetPhysHeight(), c.metrics.PhysicalHeight);
    EXPECT_EQ(canvas.GetPhysOffsetX(), c.metrics.PhysicalOffsetX);
    EXPECT_EQ(canvas.GetPhysOffsetY(), c.metrics.PhysicalOffsetY);
    EXPECT_EQ(canvas.GetLogPixelsX(), c.metrics.LogPixelsX);
    EXPECT_EQ(canvas.GetLogPixelsY(), c.metrics.LogPixelsY);
    EXPECT_EQ(canvas.GetPrintableWidth(), c.printableWidth);
    EXPECT_EQ(canvas.GetPrintableHeight(), c.printableHeight);
    EXPECT_EQ(canvas.GetMarginOrigin(), c.marginOrigin);
    EXPECT_EQ(canvas.GetContentRect(), c.content);
    EXPECT_EQ(canvas.GetHeaderRect(), c.header);
    EXPECT_EQ(canvas.GetFooterRect(), c.footer);
    EXPECT_EQ(canvas.GetContentWidth(), c.content.Width());
    EXPECT_EQ(canvas.GetContentHeight(), c.content.Height());
  }
}

TEST(CanvasScreenMode, OffsetShiftsPointsAndLengthsPassUnchanged) {
  CCanvas canvas(nullptr);
  EXPECT_FALSE(canvas.IsPrinter());
  EXPECT_EQ(canvas.GetOrigin(), (platform::Point{0, 0}));
  canvas.SetOffset({87, 90});
  EXPECT_EQ(canvas.ToDeviceX(5), 92);
  EXPECT_EQ(canvas.ToDeviceY(-5), 85);
  EXPECT_EQ(canvas.ToDeviceLength(45), 45);
  EXPECT_EQ(canvas.ToLogicalLength(45), 45);
  // Screen mode forgets the content area but keeps the last page's bands.
  canvas.ApplyPrinterMetrics(kGeometry[0].metrics);
  canvas.SetScreenMode(1.0);
  EXPECT_EQ(canvas.GetContentRect(), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(canvas.GetMarginOrigin(), (platform::Point{0, 0}));
  EXPECT_EQ(canvas.GetPhysOffsetX(), 0);
  EXPECT_EQ(canvas.GetHeaderRect(), kGeometry[0].header);
  EXPECT_EQ(canvas.GetOrigin(), (platform::Point{87, 90}));
}

class CanvasDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::EnsureGuiApp(); }
};

TEST_F(CanvasDrawingTest, ScreenSizeChangesOnlyWhenItDiffers) {
  CCanvas canvas(nullptr);
  canvas.SetScreenSize(30, 20);
  platform::Bitmap& screen = canvas.GetScreenBitmap();
  EXPECT_EQ(screen.Width(), 30);
  EXPECT_EQ(screen.Height(), 20);
  canvas.SetBrushColor(0xFF0000);
  canvas.FillRectXY(0, 0, 30, 20);
  canvas.SetScreenSize(30, 20);
  EXPECT_EQ(screen.Image().pixel(29, 19), kBlue);
  canvas.SetScreenSize(40, 10);
  EXPECT_EQ(screen.Image().size(), QSize(40, 10));
  EXPECT_EQ(screen.Image().pixel(29, 9), kBlue);
  EXPECT_EQ(screen.Image().pixel(30, 0), kWhite);
}

// A window grown beyond what its picture's memory allows: said once, however many sizes it
// passes through, drawn nowhere, and drawn again once a size fits.
TEST_F(CanvasDrawingTest, AScreenSizeWithoutPixelsIsSaidOnceAndDrawsNothing) {
  // Wider than a picture can be: refused before any memory is asked for.
  constexpr std::int32_t kNeverAllocated = 100'000'000;
  CCanvas canvas(nullptr);
  canvas.SetScreenSize(30, 20);
  EXPECT_THROW(canvas.SetScreenSize(kNeverAllocated, 20), platform::PictureError);
  EXPECT_NO_THROW(canvas.SetScreenSize(kNeverAllocated + 1, 20));
  EXPECT_NO_THROW(canvas.SetScreenSize(kNeverAllocated, 21));
  EXPECT_FALSE(canvas.GetScreenBitmap().HasPixels());
  canvas.SetBrushColor(0xFF0000);
  canvas.FillRectXY(0, 0, 30, 20);
  canvas.SetFontHeight(12);
  canvas.TextOut(0, 0, "41");
  canvas.SetScreenSize(30, 20);
  ASSERT_TRUE(canvas.GetScreenBitmap().HasPixels());
  EXPECT_EQ(canvas.GetScreenBitmap().Image().pixel(5, 5), kWhite);
  // After a size that fitted, the next that does not is said again.
  EXPECT_THROW(canvas.SetScreenSize(kNeverAllocated, 10), platform::PictureError);
}

TEST_F(CanvasDrawingTest, DrawsThroughTheOffsetAndShowsTheBitmapOnTheTarget) {
  platform::Bitmap target;
  target.SetSize(20, 10);
  CCanvas canvas(&target.GetCanvas());
  canvas.SetScreenSize(20, 10);
  canvas.SetOffset({5, 2});
  canvas.SetBrushColor(0xFF0000);
  canvas.SetPenColor(platform::clBlack);
  canvas.RectangleXY(0, 0, 4, 3);  // device (5, 2) to (9, 5)
  canvas.FillRect({10, 0, 12, 1});
  EXPECT_EQ(CountOtherThan(target.Image(), QRect(0, 0, 20, 10), kWhite), 0);
  canvas.DrawToTarget();
  const QImage& shown = target.Image();
  EXPECT_EQ(shown.pixel(5, 2), kBlack);
  EXPECT_EQ(shown.pixel(8, 4), kBlack);
  EXPECT_EQ(shown.pixel(6, 3), kBlue);
  EXPECT_EQ(shown.pixel(9, 2), kWhite);
  EXPECT_EQ(shown.pixel(15, 2), kBlue);
  EXPECT_EQ(shown.pixel(17, 2), kWhite);
  EXPECT_EQ(CountOtherThan(shown, QRect(0, 0, 20, 10), kWhite), 12 + 2);
}

// At one dot a pixel a text's background is its whole cell, as the surface itself draws it.
TEST_F(CanvasDrawingTest, TextOnTheScreenFillsItsWholeCell) {
  CCanvas canvas(nullptr);
  canvas.SetScreenSize(60, 30);
  canvas.SetOffset({3, 4});
  canvas.SetPenColor(platform::clBlack);
  canvas.SetBrushColor(0xFF0000);
  canvas.SetFontHeight(12);
  canvas.RectangleXY(0, 0, 36, 15);
  canvas.SetBrushColor(0x00FF00);
  canvas.TextOut(2, 1, "41");
  canvas.TextOut(30, 10, "\x81\xA1");  // over the frame's right and bottom lines

  platform::Bitmap plain;
  plain.SetSize(60, 30);
  platform::Canvas& pixels = plain.GetCanvas();
  pixels.SetPenColor(platform::clBlack);
  pixels.SetBrushColor(0xFF0000);
  pixels.SetFontHeight(12);
  pixels.Rectangle(3, 4, 39, 19);
  pixels.SetBrushColor(0x00FF00);
  pixels.TextOut(5, 5, "41");
  pixels.TextOut(33, 14, "\x81\xA1");
  EXPECT_EQ(canvas.GetScreenBitmap().Image(), plain.Image());
}

// Text of known width, "■■" at height 20 (40 wide), placed in a band of the screen bitmap; the
// brush-filled cell shows where it landed.
TEST_F(CanvasDrawingTest, TextInABandIsPlacedByItsFlags) {
  struct Case {
    Rect band;
    double margin;
    TPlacement align;
    int x, y;
  } cases[] = {
      {{100, 10, 300, 60}, 1.0, plRight, 240, 25},
      {{100, 10, 300, 60}, 0.0, plCenter, 180, 25},
      {{100, 10, 300, 60}, 0.5, plLeft | plTop, 110, 20},
      {{100, 10, 300, 60}, 0.5, plBottom, 180, 30},
      {{100, 10, 300, 60}, 0.25, plLeft | plRight | plTop | plBottom, 105, 15},
      {{100, 10, 300, 60}, 0.3, plRight | plBottom, 254, 34},   // margin Ceil(6.0) = 6
      {{100, 10, 300, 60}, 0.31, plRight | plBottom, 253, 33},  // margin Ceil(6.2) = 7
      {{100, 0, 120, 20}, 0.0, plCenter, 90, 0},  // wider than the band: starts left of it
      {{100, 0, 120, 20}, 0.0, plRight, 80, 0},
  };
  for (const Case& c : cases) {
    CCanvas canvas(nullptr);
    canvas.SetScreenSize(320, 80);
    canvas.SetOffset({7, 7});  // not applied to bands
    canvas.SetFontHeight(20);
    canvas.SetBrushColor(0xFF0000);
    canvas.TextOutAligned(c.band, "\x81\xA1\x81\xA1", c.margin, c.align);
    const QImage& image = canvas.GetScreenBitmap().Image();
    EXPECT_EQ(image.pixel(c.x, c.y), kBlue) << c.x << "," << c.y;
    EXPECT_EQ(image.pixel(c.x + 39, c.y + 19), kBlue) << c.x << "," << c.y;
    EXPECT_EQ(image.pixel(c.x - 1, c.y), kWhite) << c.x << "," << c.y;
    EXPECT_EQ(image.pixel(c.x, c.y - 1 < 0 ? c.y + 20 : c.y - 1), kWhite) << c.x << "," << c.y;
    EXPECT_EQ(image.pixel(c.x + 40, c.y + 19), kWhite) << c.x << "," << c.y;
  }
}

// A PDF printer (no CUPS needed) at 600 dpi on A4 with 12-point margins: 100 dots of offset.
class CanvasPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    ASSERT_TRUE(FDir.isValid());
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(FDir.filePath("page.pdf"));
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    FPrinter = printer.get();
    platform::SetCurrentPrinter(std::move(printer));
  }
  void TearDown() override {
    platform::CurrentPrinterCanvas().EndDoc();
    platform::SetCurrentPrinter(nullptr);
  }

  QTemporaryDir FDir;
  QPrinter* FPrinter = nullptr;
};

// Qt's A4 is 595 x 842 points: 4958 x 7017 dots at 600 dpi.
TEST_F(CanvasPrinterTest, GeometryFromARealPrinterInBothOrientations) {
  const platform::PrinterMetrics portrait = platform::GetPrinterMetrics();
  EXPECT_EQ(portrait.PhysicalWidth, 4958);
  EXPECT_EQ(portrait.PhysicalHeight, 7017);
  EXPECT_EQ(portrait.PhysicalOffsetX, 100);
  EXPECT_EQ(portrait.PhysicalOffsetY, 100);
  EXPECT_EQ(portrait.LogPixelsX, 600);
  EXPECT_EQ(portrait.LogPixelsY, 600);
  EXPECT_FALSE(portrait.Landscape);

  CCanvas canvas(nullptr);
  canvas.SetPrinterMode(1.0);
  EXPECT_TRUE(canvas.IsPrinter());
  EXPECT_EQ(canvas.GetContentRect(), (Rect{410, 200, 4558, 6617}));
  EXPECT_EQ(canvas.GetHeaderRect(), (Rect{410, 0, 4558, 200}));
  EXPECT_EQ(canvas.GetFooterRect(), (Rect{410, 6617, 4558, 6817}));
  EXPECT_EQ(canvas.GetOrigin(), (platform::Point{410, 200}));

  platform::SetPrinterOrientation(true);
  canvas.SetPrinterMode(1.0);
  EXPECT_EQ(canvas.GetPhysWidth(), 7017);
  EXPECT_EQ(canvas.GetContentRect(), (Rect{200, 410, 6617, 4558}));
  EXPECT_EQ(canvas.GetHeaderRect(), (Rect{200, 0, 6617, 410}));
  EXPECT_EQ(canvas.GetFooterRect(), (Rect{200, 4558, 6617, 4758}));
}

TEST_F(CanvasPrinterTest, PrinterModeDrawsWhiteFillsInAJobOnly) {
  CCanvas canvas(nullptr);
  canvas.SetPrinterMode(1.0);
  platform::Canvas& paper = canvas.GetCanvas();
  EXPECT_EQ(&paper, &platform::CurrentPrinterCanvas());
  canvas.SetBrushColor(platform::clBtnFace);
  EXPECT_EQ(paper.BrushColor(), platform::clWhite);
  canvas.SetBrushColor(0x00C0FFC0);
  EXPECT_EQ(paper.BrushColor(), platform::clWhite);
  canvas.SetPenColor(platform::clRed);
  EXPECT_EQ(paper.PenColor(), platform::clRed);
  canvas.SetFontHeight(30);
  EXPECT_EQ(paper.FontHeight(), 30);
  EXPECT_EQ(paper.TextWidth("AB"), 30);  // measured without a job
  EXPECT_THROW(canvas.RectangleXY(0, 0, 10, 10), platform::PrinterError);

  platform::CurrentPrinterCanvas().BeginDoc();
  canvas.RectangleXY(0, 0, 4151, 6417);
  canvas.TextOut(2, 2, "\x82\xA0 0123");
  canvas.SetScreenSize(10, 10);  // no effect on paper
  platform::CurrentPrinterCanvas().EndDoc();
  EXPECT_EQ(canvas.GetScreenBitmap().Width(), 0);
  EXPECT_GT(QFileInfo(FDir.filePath("page.pdf")).size(), 500);
}

TEST_F(CanvasPrinterTest, PreviewOfTheWorkedSheetAtHalfZoom) {
  CCanvas canvas(nullptr);
  canvas.SetPreviewMode(1.0, 0.5);
  EXPECT_TRUE(canvas.IsPrinter());
  EXPECT_EQ(canvas.GetDivisor(), 12);
  EXPECT_EQ(canvas.GetScaleX(), 1.0 / 12);
  EXPECT_EQ(canvas.GetScaleY(), 1.0 / 12);
  platform::Bitmap& preview = canvas.GetPreviewBitmap();
  EXPECT_EQ(&canvas.GetCanvas(), &preview.GetCanvas());
  EXPECT_EQ(preview.Width(), 396);   // 4758 / 12
  EXPECT_EQ(preview.Height(), 568);  // 6817 / 12
  // Logical points are printer dots from the content corner (410, 200).
  EXPECT_EQ(canvas.ToDeviceX(0), 34);       // 410 / 12 = 34.17
  EXPECT_EQ(canvas.ToDeviceY(0), 17);       // 200 / 12 = 16.67
  EXPECT_EQ(canvas.ToDeviceLength(30), 2);  // 2.5, to even
  EXPECT_EQ(canvas.ToDeviceLength(18), 1);
  EXPECT_EQ(canvas.ToLogicalLength(2), 24);
  canvas.SetFontHeight(30);
  EXPECT_EQ(canvas.GetCanvas().FontHeight(), 2);
  // Every fill is white in the preview, the button face of cleared rows included.
  platform::Canvas& pixels = preview.GetCanvas();
  pixels.SetBrushColor(platform::clBlack);
  pixels.FillRect({0, 0, 396, 568});
  canvas.SetBrushColor(platform::clBtnFace);
  EXPECT_EQ(canvas.GetCanvas().BrushColor(), platform::clWhite);
  canvas.FillRectXY(0, 0, 120, 60);  // device (34, 17) to (44, 22)
  EXPECT_EQ(preview.Image().pixel(33, 17), kBlack);
  EXPECT_EQ(preview.Image().pixel(34, 17), kWhite);
  EXPECT_EQ(preview.Image().pixel(43, 21), kWhite);
  EXPECT_EQ(preview.Image().pixel(44, 21), kBlack);

  // Draw black everywhere, then finish the sheet as the preview does.
  pixels.SetBrushColor(platform::clBlack);
  pixels.FillRect({0, 0, 396, 568});
  canvas.WhiteOutsideContent();
  {
    const QImage& image = preview.Image();
    // Content in preview pixels: (34, 17, 380, 551); its right column is left as drawn.
    EXPECT_EQ(image.pixel(33, 100), kWhite);
    EXPECT_EQ(image.pixel(34, 100), kBlack);
    EXPECT_EQ(image.pixel(380, 100), kBlack);
    EXPECT_EQ(image.pixel(381, 100), kWhite);
    EXPECT_EQ(image.pixel(100, 16), kWhite);
    EXPECT_EQ(image.pixel(100, 17), kBlack);
    EXPECT_EQ(image.pixel(100, 550), kBlack);
    EXPECT_EQ(image.pixel(100, 551), kWhite);
  }
  canvas.PlacePreviewOnPaper();
  EXPECT_EQ(preview.Width(), 413);   // 4958 / 12
  EXPECT_EQ(preview.Height(), 584);  // 7017 / 12
  {
    const QImage& image = preview.Image();
    // The printable image moved by d(100) = 8 in both directions.
    EXPECT_EQ(image.pixel(41, 108), kWhite);
    EXPECT_EQ(image.pixel(42, 108), kBlack);
    EXPECT_EQ(image.pixel(388, 108), kBlack);
    EXPECT_EQ(image.pixel(389, 108), kWhite);
    EXPECT_EQ(image.pixel(108, 24), kWhite);
    EXPECT_EQ(image.pixel(108, 25), kBlack);
  }
  canvas.WhiteOutsidePrintable();
  canvas.FramePreviewPaper();
  const QImage& sheet = preview.Image();
  EXPECT_EQ(sheet.pixel(0, 0), kBlack);
  EXPECT_EQ(sheet.pixel(412, 300), kBlack);
  EXPECT_EQ(sheet.pixel(200, 583), kBlack);
  EXPECT_EQ(sheet.pixel(1, 1), kWhite);
  EXPECT_EQ(sheet.pixel(411, 582), kWhite);
  EXPECT_EQ(CountOtherThan(sheet, QRect(1, 1, 411, 582), kWhite),
            CountOtherThan(sheet, QRect(42, 25, 347, 534), kWhite));
  EXPECT_EQ(CountOtherThan(sheet, QRect(42, 25, 347, 534), kWhite), 347 * 534);

  // The next preview takes the printable size again and starts from a clean sheet of that
  // size: nothing of the old sheet, its frame included, is left.
  canvas.SetPreviewMode(1.0, 1.0);
  EXPECT_EQ(canvas.GetDivisor(), 6);
  EXPECT_EQ(preview.Width(), 793);
  EXPECT_EQ(preview.Height(), 1136);
  const QImage& cleared = preview.Image();
  EXPECT_EQ(cleared.pixel(0, 0), kBlack);
  EXPECT_EQ(cleared.pixel(792, 100), kBlack);
  EXPECT_EQ(cleared.pixel(100, 1135), kBlack);
  EXPECT_EQ(CountOtherThan(cleared, QRect(1, 1, 791, 1134), kWhite), 0);

  // A smaller sheet after a larger one: the part of the old picture that the resize keeps is
  // cleared as well.
  pixels.SetBrushColor(platform::clBlack);
  pixels.FillRect({0, 0, 793, 1136});
  canvas.SetPreviewMode(1.0, 0.5);
  EXPECT_EQ(preview.Width(), 396);
  EXPECT_EQ(preview.Height(), 568);
  const QImage& smaller = preview.Image();
  EXPECT_EQ(smaller.pixel(395, 567), kBlack);
  EXPECT_EQ(CountOtherThan(smaller, QRect(1, 1, 394, 566), kWhite), 0);
}

// At 12 dots a pixel both edges of a one-dot line round to one pixel; the line keeps that pixel,
// and nothing else changes size. Content corner (410, 200): logical 0 is device 34 in x and 17 in
// y.
TEST_F(CanvasPrinterTest, APreviewRectangleKeepsAPixelWhereItHasExtent) {
  struct Case {
    const char* what;
    Rect logical;
    QRect ink;  // the bounds of what turns black; empty for nothing
    int pixels;
  } const cases[] = {
      {"a level line one dot high", {0, 11, 120, 12}, QRect(34, 18, 10, 1), 10},
      {"the same from its lower corner", {120, 12, 0, 11}, QRect(34, 18, 10, 1), 10},
      {"a line one dot wide", {10, 0, 11, 60}, QRect(35, 17, 1, 5), 5},
      {"the same from its right corner", {11, 60, 10, 0}, QRect(35, 17, 1, 5), 5},
      {"a frame of 10 x 5 pixels", {0, 0, 120, 60}, QRect(34, 17, 10, 5), 26},
      {"no height at all", {0, 10, 120, 10}, QRect(), 0},
  };
  CCanvas canvas(nullptr);
  canvas.SetPreviewMode(1.0, 0.5);
  ASSERT_EQ(canvas.GetDivisor(), 12);
  platform::Bitmap& preview = canvas.GetPreviewBitmap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Canvas& pixels = preview.GetCanvas();
    pixels.SetBrushColor(platform::clWhite);
    pixels.FillRect({0, 0, preview.Width(), preview.Height()});
    canvas.SetPenColor(platform::clBlack);
    canvas.SetBrushColor(platform::clBlack);  // white in the preview: only the frame shows
    canvas.Rectangle(c.logical);
    const QImage& image = preview.Image();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != kWhite)
          ink |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_EQ(ink, c.ink);
    EXPECT_EQ(CountOtherThan(image, image.rect(), kWhite), c.pixels);
  }
}

// A data cell at print font size 30 as the line view draws it: its frame 90 x 32 dots (widened by
// one), then its text one dot below the top line and two right of the left one. At every zoom
// and every place of the cell against the pixels, the text's background leaves the frame whole.
TEST_F(CanvasPrinterTest, APreviewTextLeavesTheFrameAroundItWhole) {
  CCanvas canvas(nullptr);
  for (int step = 1; step <= 8; ++step) {
    canvas.SetPreviewMode(1.0, step * 0.25);
    const int divisor = canvas.GetDivisor();
    SCOPED_TRACE(testing::Message() << "divisor " << divisor);
    platform::Bitmap& preview = canvas.GetPreviewBitmap();
    for (int shift = 0; shift < divisor; ++shift) {
      SCOPED_TRACE(testing::Message() << "shift " << shift);
      const QRect cell(canvas.ToDeviceX(shift) - 1, canvas.ToDeviceY(shift) - 1,
                       canvas.ToDeviceLength(91) + 3, canvas.ToDeviceLength(33) + 3);
      const auto draw = [&](bool text) {
        platform::Canvas& pixels = preview.GetCanvas();
        pixels.SetBrushColor(platform::clWhite);
        pixels.FillRect({cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1});
        canvas.SetPenColor(platform::clBlack);
        canvas.SetBrushColor(platform::clBlack);  // white in the preview
        canvas.SetFontHeight(30);
        canvas.RectangleXY(shift, shift, shift + 91, shift + 33);
        if (text)
          canvas.TextOut(shift + 2, shift + 1, "41");
        return preview.Image().copy(cell);
      };
      const QImage frame = draw(false);
      const QImage withText = draw(true);
      ASSERT_GT(CountOtherThan(frame, frame.rect(), kWhite), 0);
      int lost = 0;
      for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
          lost += frame.pixel(x, y) == kBlack && withText.pixel(x, y) != kBlack ? 1 : 0;
      }
      EXPECT_EQ(lost, 0);
    }
  }
}

TEST_F(CanvasPrinterTest, SetScreenSizeDoesNothingInPreviewMode) {
  CCanvas canvas(nullptr);
  canvas.SetScreenSize(50, 40);
  canvas.SetPreviewMode(1.0, 0.5);
  canvas.SetScreenSize(10, 10);
  EXPECT_EQ(canvas.GetScreenBitmap().Width(), 50);
  EXPECT_EQ(canvas.GetScreenBitmap().Height(), 40);
  canvas.SetScreenMode(1.0);
  EXPECT_EQ(&canvas.GetCanvas(), &canvas.GetScreenBitmap().GetCanvas());
  canvas.SetBrushColor(0x123456);
  EXPECT_EQ(canvas.GetCanvas().BrushColor(), 0x123456u);
}

TEST(CanvasNoPrinter, ModeChangeFailsWithThePrinterError) {
  test_support::EnsureGuiApp();
  const test_support::NoPrintServer none;
  if (!QPrinterInfo::availablePrinters().isEmpty())
    GTEST_SKIP() << "a printer is installed here";
  platform::SetCurrentPrinter(nullptr);
  CCanvas canvas(nullptr);
  EXPECT_THROW(canvas.SetPrinterMode(1.0), platform::PrinterError);
  EXPECT_THROW(canvas.SetPreviewMode(1.0, 0.5), platform::PrinterError);
}

}  // namespace
