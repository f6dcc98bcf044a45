// The preview, the page count, the print dialog's range and the printed pages all follow the
// default printer's own paper and the orientation of the print settings, through the real CUPS
// queues of scripts/test-printers: PelidromTest (A4) and PelidromTestLetter (Letter), whose
// jobs become PDF files in PELIDROM_TEST_PRINT_OUT.
#include "capture/uFileNames.h"
#include "platform/print/Printer.h"
#include "settings/uGlobalVars.h"
#include "ui/CaptureFiles.h"
#include "ui/MainWindowFixture.h"
#include "ui/PrintQueueFixture.h"
#include "ui/dialogs/uDlgPrintSetting.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QTransform>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable sizes in failure messages.
inline void PrintTo(const QSize& size, std::ostream* os) {
  *os << size.width() << "x" << size.height();
}

namespace {

using uitest::ChoosePages;
using uitest::ModalDialogs;
using uitest::RunTool;

constexpr const char* kA4Queue = "PelidromTest";
constexpr const char* kLetterQueue = "PelidromTestLetter";
constexpr const char* kRawQueue = "PelidromTestRaw";
// Full lines of the capture; with the empty line being filled the display has one more.
constexpr int kLines = 58;
// The resolution of the test queues, at which the printed pages are rendered: a printer dot is
// a pixel.
constexpr int kQueueDpi = 300;

// Picks the queue in the print dialog's list of printers, as a user does.
void PickPrinter(QPrintDialog& dialog, const char* queue) {
  auto* printers = dialog.findChild<QComboBox*>("printers");
  ASSERT_NE(printers, nullptr);
  const int index = printers->findText(queue);
  ASSERT_GE(index, 0) << queue;
  printers->setCurrentIndex(index);
}

// A PDF file's page count and the size of its first page in points, the shorter side first.
struct PdfSheet {
  int Pages = 0;
  int Short = 0;
  int Long = 0;
};

PdfSheet ReadPdf(const QString& fileName) {
  const QString info = RunTool("pdfinfo", {fileName});
  PdfSheet sheet;
  const QRegularExpressionMatch pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
  const QRegularExpressionMatch size =
      QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
  if (pages.hasMatch())
    sheet.Pages = pages.captured(1).toInt();
  if (size.hasMatch()) {
    const int a = qRound(size.captured(1).toDouble());
    const int b = qRound(size.captured(2).toDouble());
    sheet.Short = std::min(a, b);
    sheet.Long = std::max(a, b);
  }
  return sheet;
}

// The heights of the marks of ink on a page (its dark pixels, connected across their sides and
// corners) that fit in a square of the size: the characters, apart from the frames of the cells
// they may touch.
std::vector<int> MarkHeights(const QImage& page, int size) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  const int w = grey.width();
  const int h = grey.height();
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
  const auto take = [&](int x, int y) {
    std::uint8_t& s = seen[static_cast<std::size_t>(y) * w + x];
    const bool dark = s == 0 && grey.constScanLine(y)[x] < 128;
    s = 1;
    return dark;
  };
  std::vector<int> heights;
  std::vector<QPoint> stack;
  for (int y0 = 0; y0 < h; ++y0) {
    for (int x0 = 0; x0 < w; ++x0) {
      if (!take(x0, y0))
        continue;
      QRect bounds(x0, y0, 1, 1);
      stack.assign(1, QPoint(x0, y0));
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        bounds |= QRect(p, QSize(1, 1));
        for (int y = std::max(p.y() - 1, 0); y <= std::min(p.y() + 1, h - 1); ++y) {
          for (int x = std::max(p.x() - 1, 0); x <= std::min(p.x() + 1, w - 1); ++x) {
            if (take(x, y))
              stack.emplace_back(x, y);
          }
        }
      }
      if (bounds.width() <= size && bounds.height() <= size)
        heights.push_back(bounds.height());
    }
  }
  return heights;
}

// The text on a printed sheet in dots, read from its job rendered at the queue's resolution.
struct PrintedText {
  QSize Sheet;
  // The height of most characters: the digits and capitals of the cells.
  int Glyph = 0;
  // The heights of the topmost and the lowest row of text, the header and the footer, from the
  // tops of their tallest characters to the tails of the lowest.
  int TopRow = 0;
  int BottomRow = 0;
};

void PrintTo(const PrintedText& t, std::ostream* os) {
  *os << t.Sheet.width() << "x" << t.Sheet.height() << ", glyphs " << t.Glyph << ", rows "
      << t.TopRow << " and " << t.BottomRow;
}

PrintedText ReadText(const QString& pdf, bool landscape, const QString& prefix) {
  QImage page = uitest::RenderPdfPage(pdf, kQueueDpi, prefix);
  if (page.isNull())
    return {};
  // cups-pdf may write a landscape sheet as the portrait page turned by 90 degrees; upside down
  // or not, the rows of text have their heights.
  if ((page.width() > page.height()) != landscape)
    page = page.transformed(QTransform().rotate(90));
  PrintedText text;
  text.Sheet = page.size();
  std::vector<int> heights = MarkHeights(page, 60);
  if (!heights.empty()) {
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    text.Glyph = heights[heights.size() / 2];
  }
  const uitest::InkRows ink = uitest::FindInkRows(page);
  if (ink.First >= 0) {
    text.TopRow = uitest::InkBand(page, ink.First, 1).height();
    text.BottomRow = uitest::InkBand(page, ink.Last, -1).height();
  }
  return text;
}

// The print font at its default size, 30 dots, at 300 dpi: digits and capitals are about 21
// dots high and a row of text from its tall letters to its tails about 27, the font's cell less
// its leading. The same font at 600 dpi would give half as much on the rendering.
void ExpectTheDefaultPrintFontAt300Dpi(const PrintedText& text) {
  EXPECT_NEAR(text.Glyph, 21, 2) << ::testing::PrintToString(text);
  EXPECT_NEAR(text.TopRow, 27, 3) << ::testing::PrintToString(text);
  EXPECT_NEAR(text.BottomRow, 27, 3) << ::testing::PrintToString(text);
}

// The main window with a capture of kLines full lines at print font size 30 and zoom 0.5, on
// the default printer that the test names: for this process only, through CUPS's LPDEST.
class PaperTest : public uitest::PrintQueueTest {
 protected:
  PaperTest() : PrintQueueTest("pelidrom-paper-") {}

  TfrmMain& Opened(bool landscape) {
    WriteFile("pelidrom.ini",
              std::string("[Vars]\nPrintFontSize=30\nPreviewZoom=0.5\nPrintOrient=") +
                  (landscape ? "1" : "0") + "\n");
    return ShownWith("paper.pbin", uitest::FullLines(kLines));
  }

  // What the preview shows now.
  struct Shown {
    QSize Sheet;
    int LinesPerPage = 0;
    int Pages = 0;
  };
  [[nodiscard]] static Shown Preview() {
    const QImage sheet(QString::fromStdString(uMain::GetTempBitmapFileName()));
    return {sheet.size(), gDrawingManager->GetScreen().GetLinesPerPage(),
            gDrawingManager->GetPageCount()};
  }
};

// The sheet at 300 dpi and zoom 0.5 is the paper in dots divided by 6 (A4 2479 x 3508, Letter
// 2550 x 3300); a line at print font size 30 is 104 dots high, and the content is the paper less
// half an inch on three sides and 0.85 inch on the binding side.
struct PaperCase {
  const char* Queue;
  bool Landscape;
  QSize Sheet;
  int LinesPerPage;
  int Pages;
  int Short;
  int Long;
};

void PrintTo(const PaperCase& c, std::ostream* os) {
  *os << c.Queue << (c.Landscape ? " landscape" : " portrait");
}

class PaperOrientationTest : public PaperTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperOrientationTest, PreviewPageCountDialogAndPrintedPagesUseThePrintersPaper) {
  const PaperCase& c = GetParam();
  UseDefaultPrinter(c.Queue);
  TfrmMain& form = Opened(c.Landscape);
  form.ActionPrintPreview->trigger();
  ASSERT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
  platform::CurrentPrinter().setDocName(FJob);
  const Shown first = Preview();
  EXPECT_EQ(first.Sheet, c.Sheet);
  EXPECT_EQ(first.LinesPerPage, c.LinesPerPage);
  EXPECT_EQ(first.Pages, c.Pages);

  int offered = 0;
  QString printer;
  ModalDialogs<QPrintDialog> dialogs({[&](QPrintDialog& d) {
    offered = d.maxPage();
    printer = d.printer()->printerName();
    auto* all = d.findChild<QRadioButton*>("printAll");
    ASSERT_NE(all, nullptr);
    all->setChecked(true);
    d.accept();
  }});
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  EXPECT_EQ(offered, c.Pages);
  EXPECT_EQ(printer, QString::fromUtf8(c.Queue));

  // The preview rendered after the job is laid out as the one before it.
  const Shown after = Preview();
  EXPECT_EQ(after.Sheet, first.Sheet);
  EXPECT_EQ(after.LinesPerPage, first.LinesPerPage);
  EXPECT_EQ(after.Pages, first.Pages);
  EXPECT_EQ(form.edPage->text(), QString::number(c.Pages));

  // One job of one sheet of that paper per page.
  const QFileInfoList files = WaitForFiles(c.Pages, c.Queue);
  ASSERT_EQ(files.size(), c.Pages) << "the queue wrote too few jobs for " << FJob.toStdString();
  for (const QFileInfo& f : files) {
    SCOPED_TRACE(f.fileName().toStdString());
    const PdfSheet sheet = ReadPdf(f.filePath());
    EXPECT_EQ(sheet.Pages, 1);
    EXPECT_NEAR(sheet.Short, c.Short, 1);
    EXPECT_NEAR(sheet.Long, c.Long, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PaperByOrientation, PaperOrientationTest,
    ::testing::Values(PaperCase{kA4Queue, false, {413, 584}, 30, 2, 595, 842},
                      PaperCase{kA4Queue, true, {584, 413}, 19, 4, 595, 842},
                      PaperCase{kLetterQueue, false, {425, 550}, 28, 3, 612, 792},
                      PaperCase{kLetterQueue, true, {550, 425}, 20, 3, 612, 792}),
    [](const ::testing::TestParamInfo<PaperCase>& info) {
      return std::string(info.param.Queue == kA4Queue ? "A4" : "Letter") +
             (info.param.Landscape ? "Landscape" : "Portrait");
    });

TEST_P(PaperOrientationTest, TheDefaultPrintFontPrintsAboutThirtyDotsHigh) {
  const PaperCase& c = GetParam();
  UseDefaultPrinter(c.Queue);
  // Nothing but the orientation set: the print font has its default size.
  WriteFile("pelidrom.ini", std::string("[Vars]\nPrintOrient=") + (c.Landscape ? "1" : "0") + "\n");
  TfrmMain& form = ShownWith("glyph.pbin", uitest::FullLines(kLines));
  form.ActionPrintPreview->trigger();
  platform::CurrentPrinter().setDocName(FJob);
  ModalDialogs<QPrintDialog> dialogs({[](QPrintDialog& d) { d.accept(); }});  // the page shown
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  const QFileInfoList files = WaitForFiles(1, c.Queue);
  ASSERT_EQ(files.size(), 1);
  const PrintedText text =
      ReadText(files.front().filePath(), c.Landscape, QString::fromStdString(Dir()) + "glyph");
  // The sheet at 300 dpi, one pixel a dot.
  EXPECT_NEAR(text.Sheet.width(), c.Landscape ? c.Long * 300 / 72 : c.Short * 300 / 72, 2);
  EXPECT_NEAR(text.Sheet.height(), c.Landscape ? c.Short * 300 / 72 : c.Long * 300 / 72, 2);
  ExpectTheDefaultPrintFontAt300Dpi(text);
}

TEST_F(PaperTest, AnotherDefaultPrinterIsTakenUpByTheNextRenderingAndPrinted) {
  UseDefaultPrinter(kA4Queue);
  TfrmMain& form = Opened(false);
  form.ActionPrintPreview->trigger();
  EXPECT_EQ(Preview().Sheet, QSize(413, 584));
  EXPECT_EQ(Preview().Pages, 2);

  // The default changes while the preview is shown: the next page command lays out for it.
  UseDefaultPrinter(kLetterQueue);
  form.ActionPageNext->trigger();
  const Shown letter = Preview();
  EXPECT_EQ(letter.Sheet, QSize(425, 550));
  EXPECT_EQ(letter.LinesPerPage, 28);
  EXPECT_EQ(letter.Pages, 3);
  EXPECT_EQ(form.edPage->text(), "2");
  platform::CurrentPrinter().setDocName(FJob);

  int offered = 0;
  QString printer;
  ModalDialogs<QPrintDialog> dialogs({[&](QPrintDialog& d) {
    offered = d.maxPage();
    printer = d.printer()->printerName();
    d.accept();  // the page shown
  }});
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  EXPECT_EQ(offered, 3);
  EXPECT_EQ(printer, kLetterQueue);
  EXPECT_EQ(form.edPage->text(), "2");
  const QFileInfoList files = WaitForFiles(1, kLetterQueue);
  ASSERT_EQ(files.size(), 1);
  const PdfSheet sheet = ReadPdf(files.front().filePath());
  EXPECT_EQ(sheet.Pages, 1);
  EXPECT_NEAR(sheet.Short, 612, 1);
  EXPECT_NEAR(sheet.Long, 792, 1);
}

TEST_F(PaperTest, APrinterPickedInTheDialogStaysWithItsOwnPaper) {
  UseDefaultPrinter(kA4Queue);
  TfrmMain& form = Opened(false);
  form.ActionPrintPreview->trigger();
  ASSERT_EQ(Preview().Pages, 2);
  platform::CurrentPrinter().setDocName(FJob);

  std::vector<QString> chosen;
  ModalDialogs<QPrintDialog> dialogs({
      [](QPrintDialog& d) {
        PickPrinter(d, kLetterQueue);
        d.accept();
      },
      [&chosen](QPrintDialog& d) {
        chosen.push_back(d.printer()->printerName());
        EXPECT_EQ(d.maxPage(), 3);
        d.reject();
      },
  });
  form.ActionPrint->trigger();
  // Printed on the picked printer's paper; the preview follows it and keeps it, although the
  // default printer is still the other one.
  const QFileInfoList files = WaitForFiles(1, kLetterQueue);
  ASSERT_EQ(files.size(), 1);
  EXPECT_NEAR(ReadPdf(files.front().filePath()).Long, 792, 1);
  EXPECT_EQ(Preview().Sheet, QSize(425, 550));
  EXPECT_EQ(Preview().Pages, 3);
  form.ActionPageLast->trigger();
  EXPECT_EQ(Preview().Sheet, QSize(425, 550));
  form.ActionPrint->trigger();
  EXPECT_EQ(chosen, std::vector<QString>{kLetterQueue});
  EXPECT_EQ(dialogs.Shown, 2);
}

// A printer picked in the print dialog brings its own paper, so its pages are not the preview's:
// A4 holds 30 lines a page (2 pages), Letter 28 (3 pages). What it prints is compared with what
// the same choice prints when that printer is the default, where preview and printer agree.
struct PickedCase {
  const char* Name;
  const char* Default;
  const char* Picked;
  int Offered;
  // Pages from 1 as the dialog takes them; 0 for all pages.
  int From;
  int To;
  int Jobs;
};

void PrintTo(const PickedCase& c, std::ostream* os) {
  *os << c.Name;
}

class PickedPrinterTest : public PaperTest, public ::testing::WithParamInterface<PickedCase> {
 protected:
  // Prints the capture with the queue as the default printer, the other one picked in the
  // dialog when named; the footers of the jobs (the lowest band of ink, rendered at the queues'
  // resolution), in no particular order, and the highest page the dialog offered.
  std::vector<QImage> PrintFooters(const char* queue, const char* picked, int* offered) {
    const PickedCase& c = GetParam();
    platform::SetCurrentPrinter(nullptr);
    UseDefaultPrinter(queue);
    TfrmMain& form = Opened(false);
    form.ActionPrintPreview->trigger();
    platform::CurrentPrinter().setDocName(FJob);
    ModalDialogs<QPrintDialog> dialogs({[&](QPrintDialog& d) {
      *offered = d.maxPage();
      if (picked != nullptr)
        PickPrinter(d, picked);
      ASSERT_NO_FATAL_FAILURE(ChoosePages(d, c.From, c.To));
      d.accept();
    }});
    form.ActionPrint->trigger();
    EXPECT_EQ(dialogs.Shown, 1);
    // The queue is empty once every job has been written, one too many included.
    std::vector<QImage> footers;
    for (const QFileInfo& f : WaitForFiles(c.Jobs, c.Picked)) {
      const QImage page =
          uitest::RenderPdfPage(f.filePath(), kQueueDpi, QString::fromStdString(Dir()) + "job");
      const uitest::InkRows ink = uitest::FindInkRows(page);
      EXPECT_GT(ink.Last, 0) << f.fileName().toStdString();
      footers.push_back(page.copy(uitest::InkBand(page, ink.Last, -1)));
      QFile::remove(f.filePath());
    }
    Destroy();
    return footers;
  }
};

TEST_P(PickedPrinterTest, PrintsThePagesOfThePickedPrintersLayout) {
  const PickedCase& c = GetParam();
  int offered = 0;
  const std::vector<QImage> expected = PrintFooters(c.Picked, nullptr, &offered);
  ASSERT_EQ(static_cast<int>(expected.size()), c.Jobs) << "as the default printer";
  std::vector<QImage> printed = PrintFooters(c.Default, c.Picked, &offered);
  // The dialog knows no other layout than the preview's before it closes.
  EXPECT_EQ(offered, c.Offered);
  ASSERT_EQ(printed.size(), expected.size());
  // The same footers, "page/count" of the picked printer's layout.
  for (const QImage& footer : expected) {
    const auto same = std::find(printed.begin(), printed.end(), footer);
    EXPECT_NE(same, printed.end()) << "a footer of the picked printer's layout is missing";
    if (same != printed.end())
      printed.erase(same);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PickedPrinter, PickedPrinterTest,
    ::testing::Values(PickedCase{"A4ToLetterAll", kA4Queue, kLetterQueue, 2, 0, 0, 3},
                      PickedCase{"LetterToA4All", kLetterQueue, kA4Queue, 3, 0, 0, 2},
                      PickedCase{"LetterToA4Range", kLetterQueue, kA4Queue, 3, 2, 3, 1},
                      PickedCase{"A4ToLetterRange", kA4Queue, kLetterQueue, 2, 2, 2, 1}),
    [](const ::testing::TestParamInfo<PickedCase>& info) { return info.param.Name; });

// The raw queue reports no resolution: A4 at 600 dpi is 4958 x 7017 dots, its sheet at zoom 0.5
// the paper divided by 12, and a page holds (7017 - 600) / 104 lines.
TEST_F(PaperTest, AQueueThatReportsNoResolutionIsLaidOutAt600DpiUntilAnotherBecomesTheDefault) {
  UseDefaultPrinter(kRawQueue);
  TfrmMain& form = Opened(false);
  form.ActionPrintPreview->trigger();
  const Shown raw = Preview();
  EXPECT_EQ(raw.Sheet, QSize(413, 584));
  EXPECT_EQ(raw.LinesPerPage, 61);
  EXPECT_EQ(raw.Pages, 1);

  // The new default brings its own resolution with its paper.
  UseDefaultPrinter(kA4Queue);
  form.ActionPageNext->trigger();
  const Shown a4 = Preview();
  EXPECT_EQ(a4.Sheet, QSize(413, 584));
  EXPECT_EQ(a4.LinesPerPage, 30);
  EXPECT_EQ(a4.Pages, 2);
}

TEST_F(PaperTest, APrinterPickedInTheDialogPrintsAndPreviewsAtItsOwnResolution) {
  UseDefaultPrinter(kRawQueue);
  TfrmMain& form = Opened(false);
  form.ActionPrintPreview->trigger();
  ASSERT_EQ(Preview().LinesPerPage, 61);
  platform::CurrentPrinter().setDocName(FJob);

  ModalDialogs<QPrintDialog> dialogs({[](QPrintDialog& d) {
    PickPrinter(d, kLetterQueue);
    d.accept();  // the page shown
  }});
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  const QFileInfoList files = WaitForFiles(1, kLetterQueue);
  ASSERT_EQ(files.size(), 1);
  ExpectTheDefaultPrintFontAt300Dpi(
      ReadText(files.front().filePath(), false, QString::fromStdString(Dir()) + "picked"));
  const Shown letter = Preview();
  EXPECT_EQ(letter.Sheet, QSize(425, 550));
  EXPECT_EQ(letter.LinesPerPage, 28);
  EXPECT_EQ(letter.Pages, 3);
}

}  // namespace
