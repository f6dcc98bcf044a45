#include "views/uDrawingManager.h"

#include "capture/uFileNames.h"
#include "platform/files/FileStream.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/system/Process.h"
#include "support/ImageText.h"
#include "support/NoPrintServer.h"
#include "views/ViewFixture.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// Qt's A4 at 600 dpi is 4958 x 7017 dots; 12-point margins give 100 dots of offset. In
// printable coordinates the content is (410, 200, 4558, 6617) in portrait; at print font size
// 30 a line is 104 dots high, so a page holds 61 lines (39 in landscape).
constexpr int kOffset = 100;
constexpr int kContentLeft = 410;
constexpr int kContentTop = 200;
constexpr int kContentRight = 4558;
constexpr int kContentBottom = 6617;
constexpr int kPrintableBottom = 6817;
constexpr int kLinesPerPage = 61;
constexpr int kTextHeight = 30;

// The text of a PDF file, page by page, through Ghostscript, which the PDF printer queue
// brings along; empty when it is not installed.
std::string PdfText(const std::string& fileName) {
  const QString gs = QStandardPaths::findExecutable("gs");
  if (gs.isEmpty())
    return {};
  QProcess process;
  process.start(gs, {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-",
                     QString::fromStdString(fileName)});
  if (!process.waitForFinished(60000))
    return {};
  return process.readAllStandardOutput().toStdString();
}

// The sheets in a PDF file: its page objects, whose dictionaries are never compressed.
int PdfPageCount(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  const std::string pdf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string tag = "/Type /Page";
  int pages = 0;
  for (auto at = pdf.find(tag); at != std::string::npos; at = pdf.find(tag, at + 1)) {
    if (at + tag.size() < pdf.size() && pdf[at + tag.size()] != 's')
      ++pages;
  }
  return pages;
}

// The pixels in which two images of the same size differ.
int DifferentPixels(const QImage& a, const QImage& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y))
        ++different;
    }
  }
  return different;
}

}  // namespace

// The line view on a PDF printer at 600 dpi, 200 full lines and the empty one being filled, in
// the print display mode.
class PrintTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The preview file lies beside the executable: here in the test's own folder, so that tests
    // running at the same time do not share it.
    platform::OverrideExecutablePath(Path("pelidrom"));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(PdfName()));
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    platform::SetCurrentPrinter(std::move(printer));
    FVars->PreviewZoom = 0.5;
    FeedLines(200);
    FVars->DispMode = TDispMode::Print;
    gCurrentFileName.clear();
  }
  void TearDown() override {
    platform::CurrentPrinterCanvas().EndDoc();
    platform::SetCurrentPrinter(nullptr);
    gCurrentFileName.clear();
    std::filesystem::remove_all(uMain::GetTempBitmapFileName());
    platform::OverrideExecutablePath("");
    ViewFixture::TearDown();
  }

  [[nodiscard]] std::string PdfName() const { return Path("page.pdf"); }
  [[nodiscard]] static QImage Preview() {
    return QImage(QString::fromStdString(uMain::GetTempBitmapFileName()));
  }
  // The printed text; empty when it cannot be read.
  [[nodiscard]] std::string Printed() const { return PdfText(PdfName()); }
};

TEST_F(PrintTest, PagesFollowThePrinterAndTheFontSizeNeverTheZoom) {
  struct Case {
    double zoom;
    bool landscape;
    int divisor, sheetWidth, sheetHeight, linesPerPage, pages, topFrom100, page;
  } const cases[] = {
      {0.25, false, 25, 198, 280, 61, 4, 61, 2}, {0.5, false, 12, 413, 584, 61, 4, 61, 2},
      {1.0, false, 6, 826, 1169, 61, 4, 61, 2},  {2.0, false, 3, 1652, 2339, 61, 4, 61, 2},
      {0.5, true, 12, 584, 413, 39, 6, 78, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (c.landscape ? " landscape" : ""));
    platform::SetPrinterOrientation(c.landscape);
    FVars->PreviewZoom = c.zoom;
    Screen().SetTopLine(100);
    FManager->RenderPreview();
    EXPECT_EQ(FManager->GetCanvas().GetDivisor(), c.divisor);
    EXPECT_EQ(Screen().GetLinesPerPage(), c.linesPerPage);
    EXPECT_EQ(FManager->GetPageCount(), c.pages);
    EXPECT_EQ(Top(), c.topFrom100);
    EXPECT_EQ(FManager->GetCurrentPage(), c.page);
    const QImage sheet = Preview();
    EXPECT_EQ(sheet.size(), QSize(c.sheetWidth, c.sheetHeight));
  }
}

TEST_F(PrintTest, PreviewIsTheWholeSheetWithHeaderAndFooterAtEveryZoom) {
  gCurrentFileName = "/data/capture.pbin";
  struct Zoom {
    double zoom;
    int divisor;
  } const zooms[] = {{0.25, 25}, {0.5, 12}, {1.0, 6}};
  for (const auto [zoom, divisor] : zooms) {
    SCOPED_TRACE(zoom);
    FVars->PreviewZoom = zoom;
    Screen().SetTopLine(100);
    FManager->RenderPreview();
    ASSERT_EQ(FManager->GetCanvas().GetDivisor(), divisor);
    const QImage sheet = Preview();
    // Printable coordinates in dots to sheet pixels.
    const auto px = [divisor](int dots) { return (dots + kOffset) / divisor; };
    const int w = sheet.width();
    const int h = sheet.height();
    // The black frame, the white unprintable border inside it.
    EXPECT_EQ(sheet.pixel(0, 0) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(sheet.pixel(w - 1, h - 1) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(test_support::CountOtherThan(sheet, QRect(1, 1, w - 2, px(0) - 2), kWhite), 0);
    // The first row of the page draws its line; nothing lies between the content and the
    // right edge of the sheet.
    const int lineRows = 104 / divisor;
    EXPECT_GT(test_support::CountOtherThan(
                  sheet,
                  QRect(QPoint(px(kContentLeft), px(kContentTop) + 1),
                        QPoint(px(kContentRight) - 1, px(kContentTop) + lineRows - 1)),
                  kWhite),
              0);
    EXPECT_EQ(test_support::CountOtherThan(
                  sheet, QRect(QPoint(px(kContentRight) + 1, 1), QPoint(w - 2, h - 2)), kWhite),
              0);
    // The header ends one text height short of the band's right edge.
    const QRect header(QPoint(px(kContentLeft), px(0) + 1),
                       QPoint(px(kContentRight), px(kContentTop) - 1));
    const QRect headerEnd(QPoint(px(kContentRight - kTextHeight) + 2, header.top()),
                          header.bottomRight());
    const QRect headerText(QPoint(px(kContentRight - kTextHeight) - 10, header.top()),
                           QPoint(px(kContentRight - kTextHeight), header.bottom()));
    EXPECT_GT(test_support::CountOtherThan(sheet, headerText, kWhite), 0);
    EXPECT_EQ(test_support::CountOtherThan(sheet, headerEnd, kWhite), 0);
    // The footer "2/4" is centred on the content's middle.
    const QRect footer(QPoint(px(kContentLeft), px(kContentBottom) + 1),
                       QPoint(px(kContentRight), px(kPrintableBottom) - 1));
    int left = w;
    int right = -1;
    for (int y = footer.top(); y <= footer.bottom(); ++y) {
      for (int x = footer.left(); x <= footer.right(); ++x) {
        if ((sheet.pixel(x, y) | 0xFF000000u) != kWhite) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    ASSERT_GE(right, left);
    EXPECT_NEAR(
        (left + right) / 2.0,
        (kContentLeft + kContentRight) / 2.0 / divisor + static_cast<double>(kOffset) / divisor,
        2.0);
  }
}

TEST_F(PrintTest, UntitledCaptureLeavesTheHeaderBandEmpty) {
  FManager->RenderPreview();
  const QImage sheet = Preview();
  const auto px = [](int dots) { return (dots + kOffset) / 12; };
  EXPECT_EQ(test_support::CountOtherThan(
                sheet, QRect(QPoint(1, 1), QPoint(sheet.width() - 2, px(kContentTop) - 1)), kWhite),
            0);
}

TEST_F(PrintTest, LastPageShowsItsLinesAndWhiteRowsBelow) {
  Screen().SetTopLine(199);
  FManager->RenderPreview();
  EXPECT_EQ(Top(), 183);
  EXPECT_EQ(FManager->GetCurrentPage(), FManager->GetPageCount());
  const QImage sheet = Preview();
  const auto px = [](int dots) { return (dots + kOffset) / 12; };
  // Lines 183 to 199 and the empty line being filled take 18 rows; below them all is white.
  const int firstEmpty = kContentTop + 18 * 104;
  EXPECT_GT(test_support::CountOtherThan(sheet,
                                         QRect(QPoint(px(kContentLeft), px(firstEmpty - 104) + 1),
                                               QPoint(px(kContentRight) - 1, px(firstEmpty) - 1)),
                                         kWhite),
            0);
  const QRect below(QPoint(px(kContentLeft), px(firstEmpty) + 1),
                    QPoint(px(kContentRight) - 1, px(kContentBottom) - 1));
  EXPECT_EQ(test_support::CountOtherThan(sheet, below, kWhite), 0);
}

TEST_F(PrintTest, EveryRenderingEqualsAFreshOneWhateverTheSheetBefore) {
  // The sheet before the step differs in orientation or size, and a line is printed in between
  // once, so that the surface comes back from printer mode as well.
  struct Step {
    bool landscape;
    double zoom;
    bool printBefore;
  } const steps[] = {
      {false, 0.5, false}, {true, 0.5, false},  {false, 0.5, false}, {false, 1.0, true},
      {false, 0.5, false}, {true, 0.25, false}, {true, 1.0, false},  {false, 0.25, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message()
                 << (step.landscape ? "landscape" : "portrait") << " zoom " << step.zoom);
    platform::SetPrinterOrientation(step.landscape);
    FVars->PreviewZoom = step.zoom;
    if (step.printBefore)
      FManager->PrintCurrentPage();
    Screen().SetTopLine(100);
    FManager->RenderPreview();
    const QImage rendered = Preview();

    // The same page from a view manager that never rendered before.
    CDrawingManager fresh(&FTarget.GetCanvas(), *FScrollBar);
    gDrawingManager = &fresh;
    fresh.SetupView(kWidth, kHeight);
    fresh.GetScreen().SetTopLine(100);
    fresh.RenderPreview();
    gDrawingManager = FManager.get();
    const QImage expected = Preview();
    ASSERT_EQ(rendered.size(), expected.size());
    EXPECT_EQ(DifferentPixels(rendered, expected), 0);
  }
}

TEST_F(PrintTest, PreviewFileThatCannotBeWrittenFails) {
  std::filesystem::create_directory(uMain::GetTempBitmapFileName());
  EXPECT_THROW(FManager->RenderPreview(), platform::FileError);
}

// On a screen of ratio 2 the sheet keeps its size in logical pixels and has twice the pixels
// each way; the pages and the printed sheet are the same.
TEST_F(PrintTest, PreviewForAScreenOfRatio2HasItsPixelsAndTheSamePages) {
  gCurrentFileName = "/data/capture.pbin";
  for (const double zoom : {0.5, 2.0}) {
    SCOPED_TRACE(zoom);
    FVars->PreviewZoom = zoom;
    FTarget.SetPixelRatio(1.0);
    Screen().SetTopLine(100);
    FManager->RenderPreview();
    const QImage one = Preview();
    const std::int32_t pages = FManager->GetPageCount();
    const std::int32_t lines = Screen().GetLinesPerPage();
    const std::int32_t divisor = FManager->GetCanvas().GetDivisor();

    FTarget.SetPixelRatio(2.0);
    FManager->RenderPreview();
    const QImage two = Preview();
    EXPECT_EQ(FManager->GetCanvas().GetPreviewRatio(), 2.0);
    EXPECT_EQ(FManager->GetCanvas().GetDivisor(), divisor);
    EXPECT_EQ(FManager->GetPageCount(), pages);
    EXPECT_EQ(Screen().GetLinesPerPage(), lines);
    EXPECT_EQ(Top(), 61);
    // Twice the pixels of the sheet at 1x, give or take the pixel each way that the rounding
    // down of the sheet at 1x leaves out.
    EXPECT_LE(std::abs(two.width() - 2 * one.width()), 1);
    EXPECT_LE(std::abs(two.height() - 2 * one.height()), 1);
    // Still the sheet's black frame and the same number of ink rows, at twice the pixels.
    EXPECT_EQ(two.pixel(two.width() - 1, two.height() - 1) | 0xFF000000u, 0xFF000000u);
    const auto inkRows = [](const QImage& sheet) {
      int rows = 0;
      for (int y = 2; y < sheet.height() - 2; ++y)
        rows += test_support::CountOtherThan(sheet, QRect(2, y, sheet.width() - 4, 1), kWhite) > 0;
      return rows;
    };
    EXPECT_NEAR(inkRows(two), 2.0 * inkRows(one), 0.1 * inkRows(one));
  }
  // Printing draws at the printer's dots, whatever the screen.
  FManager->PrintCurrentPage();
  EXPECT_EQ(PdfPageCount(PdfName()), 1);
  const std::string text = Printed();
  if (!text.empty()) {
    EXPECT_NE(text.find("2/4"), std::string::npos) << text;
  }
}

TEST_F(PrintTest, PrintedPageCarriesItsLinesTheFileNameAndThePageNumber) {
  gCurrentFileName = "/data/capture.pbin";
  Screen().SetTopLine(100);
  FManager->RenderPreview();
  FManager->PrintCurrentPage();
  EXPECT_EQ(Top(), 61);
  EXPECT_EQ(PdfPageCount(PdfName()), 1);
  const std::string text = Printed();
  if (text.empty())
    GTEST_SKIP() << "Ghostscript (gs) is not installed, the printed page cannot be read";
  EXPECT_NE(text.find("/data/capture.pbin"), std::string::npos) << text;
  EXPECT_NE(text.find("2/4"), std::string::npos) << text;
  EXPECT_NE(text.find("61"), std::string::npos) << text;
  EXPECT_NE(text.find("121"), std::string::npos) << text;
  EXPECT_EQ(text.find("122"), std::string::npos) << text;
}

TEST_F(PrintTest, RangesAreCutAtTheLastPageAndLeaveTopOnTheLastPrinted) {
  struct Case {
    int from, to;
    bool printed;
    int pages;
    const char* firstFooter;
    const char* footer;
    int top;
  } const cases[] = {
      {2, 9, true, 2, "3/4", "4/4", 183},
      {0, 0, true, 1, "1/4", "1/4", 0},
      {1, 2, true, 2, "2/4", "3/4", 122},
      {5, 9, false, 0, "", "", 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    std::filesystem::remove(PdfName());
    Screen().SetTopLine(100);
    FManager->RenderPreview();
    FManager->SetAutoScroll(true);
    FManager->PrintPages(c.from, c.to);
    EXPECT_EQ(std::filesystem::exists(PdfName()), c.printed);
    EXPECT_EQ(Top(), c.top);
    if (!c.printed)
      continue;
    EXPECT_FALSE(FManager->GetAutoScroll());
    // The printer writes a file: one job holds every page of the range, in order.
    EXPECT_EQ(PdfPageCount(PdfName()), c.pages);
    const std::string text = Printed();
    if (text.empty())
      GTEST_SKIP() << "Ghostscript (gs) is not installed, the printed page cannot be read";
    EXPECT_NE(text.find(c.firstFooter), std::string::npos) << text;
    EXPECT_NE(text.find(c.footer), std::string::npos) << text;
    EXPECT_LE(text.find(c.firstFooter), text.find(c.footer)) << text;
  }
}

TEST_F(PrintTest, PrintAllEndsOnTheLastPageAndLinesPrintedBeforeAreDrawnAgain) {
  FManager->RenderPreview();
  FManager->PrintAll();
  EXPECT_EQ(Top(), 183);
  // Every line of the last page was drawn complete; printing it again draws all of it again.
  EXPECT_EQ(CompleteLines(183, 199).size(), 17u);
  FManager->PrintCurrentPage();
  const std::string text = Printed();
  if (text.empty())
    GTEST_SKIP() << "Ghostscript (gs) is not installed, the printed page cannot be read";
  EXPECT_NE(text.find("4/4"), std::string::npos) << text;
  EXPECT_NE(text.find("183"), std::string::npos) << text;
  EXPECT_NE(text.find("199"), std::string::npos) << text;
}

using PrintNoPrinterTest = ViewFixture;

TEST_F(PrintNoPrinterTest, PreviewAndPrintingFailWithThePrinterError) {
  const test_support::NoPrintServer none;
  if (!QPrinterInfo::availablePrinters().isEmpty())
    GTEST_SKIP() << "a printer is installed here";
  platform::OverrideExecutablePath(Path("pelidrom"));
  platform::SetCurrentPrinter(nullptr);
  FeedLines(5);
  FVars->DispMode = TDispMode::Print;
  EXPECT_THROW(FManager->RenderPreview(), platform::PrinterError);
  EXPECT_THROW(FManager->PrintAll(), platform::PrinterError);
  EXPECT_FALSE(std::filesystem::exists(uMain::GetTempBitmapFileName()));
  platform::OverrideExecutablePath("");
}
