// Printing through the real CUPS queues of scripts/test-printers: the system's default printer
// is a cups-pdf queue that writes every job as a PDF file into PELIDROM_TEST_PRINT_OUT.
#include "capture/uFileNames.h"
#include "platform/Printer.h"
#include "platform/RadioGroup.h"
#include "settings/uGlobalVars.h"
#include "support/ImageText.h"
#include "ui/CaptureFiles.h"
#include "ui/MainWindowFixture.h"
#include "ui/uDlgPrintSetting.h"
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

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::ModalDialogs;

constexpr const char* kQueue = "PelidromTest";
// Rendering resolution of the PDF files: enough for the bands' ink, cheap to read.
constexpr int kDpi = 50;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Runs a tool and gives its standard output; an empty string when it fails.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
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
// cups-pdf queue; each test names its jobs uniquely, so that it finds its own files.
class RealPrinterTest : public uitest::MainWindowTest {
 protected:
  void SetUp() override {
    const char* out = std::getenv("PELIDROM_TEST_PRINT_OUT");
    if (out == nullptr || *out == '\0')
      GTEST_SKIP() << "no print queue: run scripts/test-printers up <dir> and set "
                      "PELIDROM_TEST_PRINT_OUT (./test does)";
    FOut = out;
    MainWindowTest::SetUp();
    platform::SetCurrentPrinter(nullptr);
    FPrintSetting = std::make_unique<TdlgPrintSetting>();
    dlgPrintSetting = FPrintSetting.get();
    FJob = "pelidrom-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  }
  void TearDown() override {
    if (FOut.isEmpty())
      return;
    Destroy();
    dlgPrintSetting = nullptr;
    FPrintSetting.reset();
    platform::SetCurrentPrinter(nullptr);
    for (const QFileInfo& f : Files())
      QFile::remove(f.filePath());
    MainWindowTest::TearDown();
  }

  // A capture file of full lines of 16 words, opened by the program.
  TfrmMain& Opened(const std::string& name, int lines) {
    TfrmMain& form = CreateShown();
    form.resize(800, 600);
    std::vector<CaptureWord> words;
    for (int line = 0; line < lines; ++line) {
      for (CaptureWord i = 0; i < 16; ++i)
        words.push_back((line + i) & 0xFF);
    }
    uitest::WriteCapture(Dir() + name, words);
    form.OpenLogFile(Dir() + name);
    EXPECT_EQ(uitest::StoreWords(), words);
    return form;
  }

  // The preview on, the printer's jobs named for this test.
  void Preview(TfrmMain& form) const {
    form.ActionPrintPreview->trigger();
    ASSERT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
    platform::CurrentPrinter().setDocName(FJob);
  }

  [[nodiscard]] QFileInfoList Files() const {
    return QDir(FOut).entryInfoList({FJob + "*.pdf"}, QDir::Files, QDir::Name);
  }

  // Waits, with a bound, until the queue has written the jobs: printing reports success even
  // when nothing arrives, so only the files tell.
  [[nodiscard]] QFileInfoList WaitForFiles(int count) const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      QCoreApplication::processEvents();
      if (Files().size() >= count && RunTool("lpstat", {"-o", kQueue}).trimmed().isEmpty())
        break;
      QThread::msleep(100);
    }
    return Files();
  }

  // The pages of a job file, rendered beside the executable.
  [[nodiscard]] std::vector<QImage> Pages(const QFileInfo& pdf) const {
    return Render(pdf.filePath(), Q(Dir()) + pdf.completeBaseName());
  }

  QString FOut;
  QString FJob;
  std::unique_ptr<TdlgPrintSetting> FPrintSetting;
};

// The rows of a page that hold ink: the first and last dark row, from the top.
struct InkRows {
  int First = -1;
  int Last = -1;
};

InkRows FindInkRows(const QImage& page) {
  InkRows rows;
  for (int y = 0; y < page.height(); ++y) {
    if (test_support::CountOtherThan(page, QRect(0, y, page.width(), 1), qRgb(255, 255, 255)) > 0) {
      if (rows.First < 0)
        rows.First = y;
      rows.Last = y;
    }
  }
  return rows;
}

// Of the cells of 12 by 12 pixels, away from the edges, that have ink in either picture, the
// share that have ink in both; at the same size.
double InkAgreement(const QImage& a, const QImage& b) {
  constexpr int kCell = 12;
  const int w = std::min(a.width(), b.width());
  const int h = std::min(a.height(), b.height());
  const auto inked = [](const QImage& image, int x0, int y0) {
    for (int y = y0; y < y0 + kCell; ++y) {
      for (int x = x0; x < x0 + kCell; ++x) {
        if (qGray(image.pixel(x, y)) < 160)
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

// The band of rows around a row, as one strip of the page.
QImage Band(const QImage& page, int row, int halfHeight) {
  return page.copy(0, row - halfHeight, page.width(), 2 * halfHeight + 1);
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

  const QFileInfoList files = WaitForFiles(3);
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
  // Job ids grow, so the files come in the order of the pages; the header band (the topmost
  // ink, the file name at the right) is the same on every page, the footer band (the lowest
  // ink, the page number in the middle) differs.
  std::vector<QImage> headers;
  std::vector<QImage> footers;
  for (const QImage& page : pages) {
    const InkRows ink = FindInkRows(page);
    ASSERT_GT(ink.First, 0);
    headers.push_back(Band(page, ink.First + 3, 6));
    footers.push_back(Band(page, ink.Last - 3, 6));
    const QImage& header = headers.back();
    const QImage& footer = footers.back();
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
  }
  EXPECT_EQ(headers[0], headers[1]);
  EXPECT_EQ(headers[1], headers[2]);
  EXPECT_NE(footers[0], footers[1]);
  EXPECT_NE(footers[1], footers[2]);
  EXPECT_NE(footers[0], footers[2]);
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
  const QFileInfoList files = WaitForFiles(1);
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

// libcups' own server setting, looked up in the library the print support loaded; pointing it
// at a socket nobody listens on leaves this process without a printer, as on a machine without
// one, while the queues stay for the other tests.
class NoPrinterTest : public uitest::MainWindowTest {
 protected:
  using SetServer = void (*)(const char*);

  void SetUp() override {
    MainWindowTest::SetUp();
    (void)QPrinterInfo::availablePrinters();
    FCups = ::dlopen("libcups.so.2", RTLD_NOW);
    ASSERT_NE(FCups, nullptr);
    FSetServer = reinterpret_cast<SetServer>(::dlsym(FCups, "cupsSetServer"));
    ASSERT_NE(FSetServer, nullptr);
    FSetServer((Dir() + "no-scheduler.sock").c_str());
    platform::SetCurrentPrinter(nullptr);
    ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty());
    FPrintSetting = std::make_unique<TdlgPrintSetting>();
    dlgPrintSetting = FPrintSetting.get();
  }
  void TearDown() override {
    Destroy();
    dlgPrintSetting = nullptr;
    FPrintSetting.reset();
    platform::SetCurrentPrinter(nullptr);
    if (FSetServer != nullptr)
      FSetServer(nullptr);
    if (FCups != nullptr)
      ::dlclose(FCups);
    MainWindowTest::TearDown();
  }

  void* FCups = nullptr;
  SetServer FSetServer = nullptr;
  std::unique_ptr<TdlgPrintSetting> FPrintSetting;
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
