// The main window printing through the real CUPS queues of scripts/test-printers: PelidromTest
// (A4, the system's default printer) and PelidromTestLetter (Letter), cups-pdf queues that write
// every job as a PDF file into PELIDROM_TEST_PRINT_OUT.
#pragma once

#include "capture/uPeliData.h"
#include "platform/print/Printer.h"
#include "support/ImageText.h"
#include "ui/CaptureFiles.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgPrintSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uitest {

// Runs a tool and gives its standard output; an empty string when it fails.
inline QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Ink as the eye sees it on a rendered sheet: antialiased edges paler than this are left out.
inline bool Dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 160;
}

// Whether a picture has a dark pixel within one pixel of the point.
inline bool DarkNear(const QImage& image, const QPoint& p) {
  for (int y = std::max(p.y() - 1, 0); y <= std::min(p.y() + 1, image.height() - 1); ++y) {
    for (int x = std::max(p.x() - 1, 0); x <= std::min(p.x() + 1, image.width() - 1); ++x) {
      if (Dark(image, x, y))
        return true;
    }
  }
  return false;
}

// Chooses the pages in the print dialog as a user does: all when From is 0, else From to To.
inline void ChoosePages(QPrintDialog& dialog, int from, int to) {
  if (from == 0) {
    auto* all = dialog.findChild<QRadioButton*>("printAll");
    ASSERT_NE(all, nullptr);
    all->setChecked(true);
    return;
  }
  auto* range = dialog.findChild<QRadioButton*>("printRange");
  auto* fromBox = dialog.findChild<QSpinBox*>("from");
  auto* toBox = dialog.findChild<QSpinBox*>("to");
  ASSERT_TRUE(range != nullptr && fromBox != nullptr && toBox != nullptr);
  range->setChecked(true);
  toBox->setValue(to);
  fromBox->setValue(from);
}

// The rows of a page that hold ink: the first and last dark row, from the top.
struct InkRows {
  int First = -1;
  int Last = -1;
};

inline bool RowHasInk(const QImage& page, int y) {
  return y >= 0 && y < page.height() &&
         test_support::CountOtherThan(page, QRect(0, y, page.width(), 1), qRgb(255, 255, 255)) > 0;
}

inline InkRows FindInkRows(const QImage& page) {
  InkRows rows;
  for (int y = 0; y < page.height(); ++y) {
    if (RowHasInk(page, y)) {
      if (rows.First < 0)
        rows.First = y;
      rows.Last = y;
    }
  }
  return rows;
}

// The rows of ink that touch a row with ink, from it in the given direction: a band across the
// page.
inline QRect InkBand(const QImage& page, int row, int step) {
  int end = row;
  while (RowHasInk(page, end + step))
    end += step;
  return {0, std::min(row, end), page.width(), std::abs(end - row) + 1};
}

// The one page of a PDF file rendered in grey at the resolution, through a file of that prefix
// that is removed again; a null image when it cannot be rendered.
inline QImage RenderPdfPage(const QString& pdf, int dpi, const QString& prefix) {
  RunTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-singlefile", pdf, prefix});
  const QImage page(prefix + ".pgm");
  QFile::remove(prefix + ".pgm");
  return page;
}

// Skipped without the queues. Each test names its jobs uniquely, so that it finds its own files.
class PrintQueueTest : public MainWindowTest {
 protected:
  explicit PrintQueueTest(const char* jobPrefix) : FJobPrefix(jobPrefix) {}

  void SetUp() override {
    const char* out = std::getenv("PELIDROM_TEST_PRINT_OUT");
    if (out == nullptr || *out == '\0')
      GTEST_SKIP() << "no print queue: run scripts/test-printers up <dir> and set "
                      "PELIDROM_TEST_PRINT_OUT (./test does)";
    FOut = out;
    MainWindowTest::SetUp();
    platform::SetCurrentPrinter(nullptr);
    FPrintSetting.emplace(dlgPrintSetting);
    FJob = FJobPrefix + QUuid::createUuid().toString(QUuid::Id128).left(12);
  }
  void TearDown() override {
    if (FOut.isEmpty())
      return;
    Destroy();
    FPrintSetting.reset();
    platform::SetCurrentPrinter(nullptr);
    for (const QFileInfo& f : Files())
      QFile::remove(f.filePath());
    FDefault.reset();
    MainWindowTest::TearDown();
  }

  // The main window shown at 800 x 600 with the words opened as a capture file of that name.
  TfrmMain& ShownWith(const std::string& name, const std::vector<CaptureWord>& words) {
    TfrmMain& form = CreateShown();
    form.resize(800, 600);
    WriteCapture(Dir() + name, words);
    form.OpenLogFile(Dir() + name);
    return form;
  }

  // The default printer for this process only, through CUPS's LPDEST.
  void UseDefaultPrinter(const char* queue) {
    FDefault.reset();
    FDefault = std::make_unique<ScopedEnv>("LPDEST", queue);
  }

  [[nodiscard]] QFileInfoList Files() const {
    return QDir(FOut).entryInfoList({FJob + "*.pdf"}, QDir::Files, QDir::Name);
  }

  // Waits, with a bound, until the queue has written the jobs: printing reports success even
  // when nothing arrives, so only the files tell.
  [[nodiscard]] QFileInfoList WaitForFiles(int count, const char* queue) const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      QCoreApplication::processEvents();
      if (Files().size() >= count && RunTool("lpstat", {"-o", queue}).trimmed().isEmpty())
        break;
      QThread::msleep(100);
    }
    return Files();
  }

  QString FJobPrefix;
  QString FOut;
  QString FJob;
  std::optional<TestForm<TdlgPrintSetting>> FPrintSetting;
  std::unique_ptr<ScopedEnv> FDefault;
};

}  // namespace uitest
