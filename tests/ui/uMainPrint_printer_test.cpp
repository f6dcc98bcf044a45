// Printing through the real CUPS queues of scripts/test-printers: the system's default printer
// is a cups-pdf queue that writes every job as a PDF file into PELIDROM_TEST_PRINT_OUT.
#include "capture/uFileNames.h"
#include "drawing/uCanvas.h"
#include "platform/print/Printer.h"
#include "platform/widgets/RadioGroup.h"
#include "settings/uGlobalVars.h"
#include "support/ImageText.h"
#include "support/NoPrintServer.h"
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
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTransform>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using uitest::Dark;
using uitest::DarkNear;
using uitest::ModalDialogs;
using uitest::RunTool;

constexpr const char* kQueue = "PelidromTest";
// Rendering resolution of the PDF files: the header and the footer, in the print font, are a
// few pixels high at 50 dpi; at 150 they can be told apart.
constexpr int kDpi = 150;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The pages of a PDF file rendered in grey.
std::vector<QImage> Render(const QString& pdf, const QString& prefix) {
  RunTool("pdftoppm", {"-r", QString::number(kDpi), "-gray", pdf, prefix});
  std::vector<QImage> pages;
  const QFileInfo base(prefix);
  for (const QFileInfo& f :
       QDir(base.path()).entryInfoList({base.fileName() + "-*.pgm"}, QDir::Files, QDir::Name))
    pages.emplace_back(f.filePath());
  return pages;
}

// The main window on the system's default printer, which the set-up of the queues made the
// cups-pdf queue.
class RealPrinterTest : public uitest::PrintQueueTest {
 protected:
  RealPrinterTest() : PrintQueueTest("pelidrom-") {}

  // A capture file of full lines of 16 words, opened by the program.
  TfrmMain& Opened(const std::string& name, int lines) {
    const std::vector<CaptureWord> words = uitest::FullLines(lines);
    TfrmMain& form = ShownWith(name, words);
    EXPECT_EQ(uitest::StoreWords(), words);
    return form;
  }

  // The preview on, the printer's jobs named for this test.
  void Preview(TfrmMain& form) const {
    form.ActionPrintPreview->trigger();
    ASSERT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
    platform::CurrentPrinter().setDocName(FJob);
  }

  // The pages of a job file, rendered beside the executable.
  [[nodiscard]] std::vector<QImage> Pages(const QFileInfo& pdf) const {
    return Render(pdf.filePath(), Q(Dir()) + pdf.completeBaseName());
  }

  // A band of a rendered page (at kDpi) again, eight times finer, with a margin of two rows.
  [[nodiscard]] QImage RenderBand(const QFileInfo& pdf, const QRect& band) const {
    constexpr int kFine = 8;
    const QRect r = band.adjusted(0, -2, 0, 2);
    const QString prefix = Q(Dir()) + pdf.completeBaseName() + "-band";
    RunTool("pdftoppm", {"-r", QString::number(kDpi * kFine), "-gray", "-singlefile", "-x",
                         QString::number(r.x() * kFine), "-y", QString::number(r.y() * kFine), "-W",
                         QString::number(r.width() * kFine), "-H",
                         QString::number(r.height() * kFine), pdf.filePath(), prefix});
    const QImage image(prefix + ".pgm");
    QFile::remove(prefix + ".pgm");
    return image;
  }
};

// Of the cells of a quarter inch square, away from the edges, that have ink in either picture, the
// share that have ink in both; at the same size.
double InkAgreement(const QImage& a, const QImage& b) {
  constexpr int kCell = kDpi / 4;
  const int w = std::min(a.width(), b.width());
  const int h = std::min(a.height(), b.height());
  const auto inked = [](const QImage& image, int x0, int y0) {
    for (int y = y0; y < y0 + kCell; ++y) {
      for (int x = x0; x < x0 + kCell; ++x) {
        if (Dark(image, x, y))
          return true;
      }
    }
    return false;
  };
  int both = 0;
  int either = 0;
  for (int y = kCell; y + 2 * kCell <= h; y += kCell) {
    for (int x = kCell; x + 2 * kCell <= w; x += kCell) {
      const bool inA = inked(a, x, y);
      const bool inB = inked(b, x, y);
      both += inA && inB ? 1 : 0;
      either += inA || inB ? 1 : 0;
    }
  }
  return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

// The smallest rectangle that holds every pixel that is not white.
QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 255)
        bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

TEST_F(RealPrinterTest, PrintingAllPagesGivesOneJobPerPageWithTheHeaderAndTheFooter) {
  // At the default print font size an A4 page holds fewer than 150 lines; three pages need two
  // full ones and some.
  TfrmMain& form = Opened("three-pages.pbin", 1);
  Preview(form);
  const std::int32_t lpp = gDrawingManager->GetScreen().GetLinesPerPage();
  ASSERT_GT(lpp, 0);
  form.ActionPrintPreviewEnd->trigger();
  Destroy();
  TfrmMain& shown = Opened("three-pages.pbin", 2 * lpp + lpp / 2);
  Preview(shown);
  ASSERT_EQ(gDrawingManager->GetPageCount(), 3);

  QStringList offered;
  QString chosen;
  ModalDialogs<QPrintDialog> dialogs({[&](QPrintDialog& d) {
    if (auto* printers = d.findChild<QComboBox*>("printers")) {
      for (int i = 0; i < printers->count(); ++i)
        offered << printers->itemText(i);
    }
    chosen = d.printer()->printerName();
    auto* all = d.findChild<QRadioButton*>("printAll");
    ASSERT_NE(all, nullptr);
    all->setChecked(true);
    d.accept();
  }});
  QElapsedTimer clock;
  clock.start();
  shown.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  EXPECT_TRUE(offered.contains(kQueue)) << offered.join(",").toStdString();
  EXPECT_EQ(chosen, kQueue);

  const QFileInfoList files = WaitForFiles(3, kQueue);
  std::cout << "three jobs printed in " << clock.elapsed() << " ms\n";
  ASSERT_EQ(files.size(), 3) << "the queue wrote no job for " << FJob.toStdString();

  std::vector<QImage> pages;
  for (const QFileInfo& f : files) {
    SCOPED_TRACE(f.fileName().toStdString());
    const std::vector<QImage> rendered = Pages(f);
    ASSERT_EQ(rendered.size(), 1u);
    pages.push_back(rendered.front());
    // A4 portrait at the rendering resolution.
    EXPECT_NEAR(pages.back().width(), 210 * kDpi / 25.4, 2);
    EXPECT_NEAR(pages.back().height(), 297 * kDpi / 25.4, 2);
  }
  // In any order of the files: the header band (the topmost ink, the file name at the right)
  // is the same on every page, the footer band (the lowest ink, the page number in the middle)
  // differs.
  std::vector<QImage> headers;
  std::vector<QImage> footers;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const QImage& page = pages[i];
    const uitest::InkRows ink = uitest::FindInkRows(page);
    ASSERT_GT(ink.First, 0);
    const QRect headerBand = uitest::InkBand(page, ink.First, 1);
    const QRect footerBand = uitest::InkBand(page, ink.Last, -1);
    const QImage header = page.copy(headerBand);
    const QImage footer = page.copy(footerBand);
    const int w = page.width();
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_GT(test_support::CountOtherThan(header, QRect(w / 2, 0, w / 2, header.height()), white),
              0);
    EXPECT_EQ(test_support::CountOtherThan(header, QRect(0, 0, w / 4, header.height()), white), 0);
    EXPECT_GT(test_support::CountOtherThan(footer, QRect(w / 3, 0, w / 3, footer.height()), white),
              0);
    EXPECT_EQ(test_support::CountOtherThan(footer, QRect(0, 0, w / 3, footer.height()), white), 0);
    EXPECT_EQ(
        test_support::CountOtherThan(footer, QRect(2 * w / 3, 0, w / 3, footer.height()), white),
        0);
    // The texts are compared on a finer rendering of the bands.
    headers.push_back(RenderBand(files[static_cast<qsizetype>(i)], headerBand));
    footers.push_back(RenderBand(files[static_cast<qsizetype>(i)], footerBand));
  }
  EXPECT_EQ(headers[0], headers[1]);
  EXPECT_EQ(headers[1], headers[2]);
  // "1/3", "2/3", "3/3": texts of one width centred alike, so the same "/3" ends each (the ink
  // of the first digits begins where their shapes do), and a different first digit.
  std::vector<QRect> numbers;
  for (const QImage& footer : footers)
    numbers.push_back(InkBounds(footer));
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(numbers[i].right(), numbers[0].right(), 1);
  }
  const QRect& n = numbers[0];
  const QRect digit(n.left(), 0, n.width() / 3, footers[0].height());
  const QRect ofThree(n.left() + n.width() / 2, 0, n.right() - n.left() - n.width() / 2 + 1,
                      footers[0].height());
  for (std::size_t i = 1; i < footers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(footers[i].copy(ofThree), footers[0].copy(ofThree));
    EXPECT_NE(footers[i].copy(digit), footers[0].copy(digit));
  }
  EXPECT_NE(footers[1].copy(digit), footers[2].copy(digit));
}

TEST_F(RealPrinterTest, LandscapeFromThePrintSettingReachesThePrinter) {
  TfrmMain& form = Opened("landscape.pbin", 20);
  ModalDialogs<TdlgPrintSetting> settings({[](TdlgPrintSetting& d) {
    d.RadioGroupOrientation->Button(1)->click();
    d.Button1->click();
  }});
  form.ActionPrintSetting->trigger();
  ASSERT_EQ(gGlobalVars->PrintOrient, 1);
  Preview(form);
  ModalDialogs<QPrintDialog> dialogs({[](QPrintDialog& d) { d.accept(); }});
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  const QFileInfoList files = WaitForFiles(1, kQueue);
  ASSERT_EQ(files.size(), 1);

  // cups-pdf writes the landscape sheet as it is or as the portrait page turned by 90 degrees:
  // turned back, its ink lies where the preview of the sheet (
  // scaled to the rendering) has it.
  const std::vector<QImage> pages = Pages(files.front());
  ASSERT_EQ(pages.size(), 1u);
  const QImage& page = pages.front();
  const QImage preview(Q(uMain::GetTempBitmapFileName()));
  ASSERT_GT(preview.width(), preview.height());
  // Of the two turns that give the preview's size one matches; the other, upside down, does
  // not, which shows that the comparison tells the orientations apart.
  std::vector<double> agreements;
  for (const int degrees : {0, 90, 180, 270}) {
    const QImage turned = page.transformed(QTransform().rotate(degrees));
    if ((turned.width() > turned.height()) == (preview.width() > preview.height()))
      agreements.push_back(InkAgreement(turned, preview.scaled(turned.size())));
  }
  ASSERT_EQ(agreements.size(), 2u)
      << page.width() << "x" << page.height() << " " << preview.width() << "x" << preview.height();
  std::cout << "ink agreement with the preview: " << agreements[0] << ", " << agreements[1] << "\n";
  EXPECT_GT(std::max(agreements[0], agreements[1]), 0.8);
  EXPECT_LT(std::min(agreements[0], agreements[1]), 0.3);
}

// Whether one column of a picture holds ink from y0 up to y1.
bool HasInk(const QImage& image, int x, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    if (Dark(image, x, y))
      return true;
  }
  return false;
}

// At print font size 30 with all eight signal rows a line is 104 + 8 x 40 dots high, its header
// 225 dots wide and its cells 90. Signal row n (from 1) takes the 40 dots from 56 + 40 n below
// the line's top: a box from 4 to 28 dots into them, or a level line at 27.
constexpr int kSignalLineHeight = 424;
constexpr int kHeaderWidth = 225;
constexpr int kCellWidth = 90;
constexpr int kRowsTop = 96;
constexpr int kRowPitch = 40;
constexpr int kCells = 16;

TEST_F(RealPrinterTest, EverySignalRowOfThePrintedSheetShowsInThePreviewAtEveryZoom) {
  WriteFile("pelidrom.ini",
            "[Vars]\nPrintFontSize=30\nPreviewZoom=0.25\nVisibleLineState=1\n"
            "VisibleLineStatus=65280\n");
  // Line 0 with every signal low, a level line at the foot of each row; line 1 with every signal
  // high, a box over each row.
  std::vector<CaptureWord> words(kCells, 0x00000041);
  words.insert(words.end(), kCells, 0x0000FF41);
  TfrmMain& form = ShownWith("signals.pbin", words);
  Preview(form);
  ASSERT_EQ(gDrawingManager->GetCanvas().GetDivisor(), 12);
  ModalDialogs<QPrintDialog> dialogs({[](QPrintDialog& d) { d.accept(); }});  // the page shown
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  const QFileInfoList files = WaitForFiles(1, kQueue);
  ASSERT_EQ(files.size(), 1);
  // One pixel a dot.
  const QImage sheet = uitest::RenderPdfPage(files.front().filePath(), 300, Q(Dir()) + "signals");
  ASSERT_FALSE(sheet.isNull());

  // The signal rows with ink down the middle of each cell of both lines; x and y in dots from
  // the content's corner, mapped onto a picture.
  const CCanvas& canvas = gDrawingManager->GetCanvas();
  using Map = std::function<int(int)>;
  const auto rows = [](const QImage& image, const Map& px, const Map& py) {
    std::vector<int> all;
    for (int line = 0; line < 2; ++line) {
      for (int cell = 0; cell < kCells; ++cell) {
        const int x = px(kHeaderWidth + cell * kCellWidth + kCellWidth / 2);
        int inked = 0;
        for (int row = 0; row < 8; ++row) {
          const int top = line * kSignalLineHeight + kRowsTop + row * kRowPitch;
          inked += HasInk(image, x, py(top), py(top + kRowPitch)) ? 1 : 0;
        }
        all.push_back(inked);
      }
    }
    return all;
  };
  const platform::Point paper{canvas.GetMarginOrigin().X + canvas.GetPhysOffsetX(),
                              canvas.GetMarginOrigin().Y + canvas.GetPhysOffsetY()};
  const std::vector<int> printed = rows(
      sheet, [&](int x) { return paper.X + x; }, [&](int y) { return paper.Y + y; });
  ASSERT_EQ(printed, std::vector<int>(2 * kCells, 8)) << "the printed sheet is not as expected";

  // 300 dpi on a 96-pixel screen: 12 dots a pixel at 25 %, 6, 4, 3, 2, 2, 1 and 1 at 200 %.
  for (int step = 1; step <= 8; ++step) {
    SCOPED_TRACE(testing::Message() << "zoom " << step * 25 << " %");
    EXPECT_EQ(form.edZoom->text(), QString::number(step * 25));
    // The preview's own mapping, on the sheet placed at the printable area's offset.
    const int dx = canvas.ToDeviceLength(canvas.GetPhysOffsetX());
    const int dy = canvas.ToDeviceLength(canvas.GetPhysOffsetY());
    const QImage preview(Q(uMain::GetTempBitmapFileName()));
    EXPECT_EQ(rows(
                  preview, [&](int x) { return dx + canvas.ToDeviceX(x); },
                  [&](int y) { return dy + canvas.ToDeviceY(y); }),
              printed);
    form.ActionPreviewZoomUp->trigger();
  }
}

// The frames of a sheet rendered at one pixel a dot: the pixels of its dark runs, across or
// down, of 30 dots or more. The strokes of the characters are shorter.
std::vector<QPoint> FramePixels(const QImage& sheet) {
  constexpr int kRun = 30;
  const int w = sheet.width();
  const int h = sheet.height();
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(w) * h, 0);
  const auto mark = [&](int length, int steps, const std::function<QPoint(int, int)>& at) {
    for (int line = 0; line < length; ++line) {
      int start = 0;
      for (int i = 0; i <= steps; ++i) {
        if (i < steps && Dark(sheet, at(line, i).x(), at(line, i).y()))
          continue;
        if (i - start >= kRun) {
          for (int j = start; j < i; ++j)
            frame[static_cast<std::size_t>(at(line, j).y()) * w + at(line, j).x()] = 1;
        }
        start = i + 1;
      }
    }
  };
  mark(h, w, [](int y, int x) { return QPoint(x, y); });
  mark(w, h, [](int x, int y) { return QPoint(x, y); });
  std::vector<QPoint> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (frame[static_cast<std::size_t>(y) * w + x] != 0)
        pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

TEST_F(RealPrinterTest, EveryFrameOfThePrintedSheetShowsInThePreviewAtEveryZoom) {
  // A plain capture: where the texts of the cells meet their frames at a reduced scale, their
  // background boxes must leave the frames alone.
  WriteFile("pelidrom.ini", "[Vars]\nPrintFontSize=30\nPreviewZoom=0.25\n");
  TfrmMain& form = Opened("frames.pbin", 20);
  Preview(form);
  ModalDialogs<QPrintDialog> dialogs({[](QPrintDialog& d) { d.accept(); }});  // the page shown
  form.ActionPrint->trigger();
  ASSERT_EQ(dialogs.Shown, 1);
  const QFileInfoList files = WaitForFiles(1, kQueue);
  ASSERT_EQ(files.size(), 1);
  const QImage sheet = uitest::RenderPdfPage(files.front().filePath(), 300, Q(Dir()) + "frames");
  ASSERT_FALSE(sheet.isNull());
  const std::vector<QPoint> frames = FramePixels(sheet);
  // Twenty lines of seventeen cells, each framed: far more than a few text strokes.
  ASSERT_GT(frames.size(), 20000u);

  const CCanvas& canvas = gDrawingManager->GetCanvas();
  const platform::Point paper{canvas.GetMarginOrigin().X + canvas.GetPhysOffsetX(),
                              canvas.GetMarginOrigin().Y + canvas.GetPhysOffsetY()};
  for (int step = 1; step <= 8; ++step) {
    SCOPED_TRACE(testing::Message()
                 << "zoom " << step * 25 << " %, divisor " << canvas.GetDivisor());
    ASSERT_EQ(form.edZoom->text(), QString::number(step * 25));
    const QImage preview(Q(uMain::GetTempBitmapFileName()));
    // A dot of the sheet in the preview's own mapping, on the sheet placed at the printable
    // area's offset.
    const int dx = canvas.ToDeviceLength(canvas.GetPhysOffsetX());
    const int dy = canvas.ToDeviceLength(canvas.GetPhysOffsetY());
    std::size_t lacking = 0;
    for (const QPoint& p : frames) {
      const QPoint shown(dx + canvas.ToDeviceX(p.x() - paper.X),
                         dy + canvas.ToDeviceY(p.y() - paper.Y));
      lacking += DarkNear(preview, shown) ? 0 : 1;
    }
    EXPECT_EQ(lacking, 0u) << 100.0 * static_cast<double>(lacking) / frames.size()
                           << " % of the frame pixels lack in the preview";
    form.ActionPreviewZoomUp->trigger();
  }
}

// No printer reachable from this process while the queues stay for the other tests.
class NoPrinterTest : public uitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    FNone = std::make_unique<test_support::NoPrintServer>();
    platform::SetCurrentPrinter(nullptr);
    ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
    FPrintSetting.emplace(dlgPrintSetting);
  }
  void TearDown() override {
    Destroy();
    FPrintSetting.reset();
    platform::SetCurrentPrinter(nullptr);
    FNone.reset();
    MainWindowTest::TearDown();
  }

  std::unique_ptr<test_support::NoPrintServer> FNone;
  std::optional<uitest::TestForm<TdlgPrintSetting>> FPrintSetting;
};

TEST_F(NoPrinterTest, WithoutAPrinterThePreviewAndThePrintSettingAreDisabled) {
  WriteFile("pelidrom.ini", "[Vars]\nPrintOrient=1\n");
  TfrmMain& form = CreateShown();
  EXPECT_TRUE(gGlobalVars->NoPrinter);
  EXPECT_EQ(gGlobalVars->PrintOrient, 1);
  EXPECT_FALSE(form.ActionPrintPreview->isEnabled());
  EXPECT_FALSE(form.ActionPrintSetting->isEnabled());
  ModalDialogs<TdlgPrintSetting> settings({});
  form.ActionPrintPreview->trigger();
  form.ActionPrintSetting->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Normal);
  EXPECT_EQ(settings.Shown, 0);
  EXPECT_THROW((void)platform::CurrentPrinter(), platform::PrinterError);
}

}  // namespace
