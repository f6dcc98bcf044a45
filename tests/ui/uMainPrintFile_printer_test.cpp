// Printing to a file from the print dialog's file entry keeps every page of the command in one
// file, in order, while a queue of scripts/test-printers (PelidromTest, A4, 300 dpi) takes each
// page as a job of its own: the pages of the file are compared with those the queue prints.
#include "capture/uFileNames.h"
#include "platform/print/Printer.h"
#include "ui/CaptureFiles.h"
#include "ui/MainWindowFixture.h"
#include "ui/PrintQueueFixture.h"
#include "views/uDrawingManager.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using uitest::ChoosePages;
using uitest::Dark;
using uitest::DarkNear;
using uitest::ModalDialogs;
using uitest::RunTool;

constexpr const char* kQueue = "PelidromTest";
constexpr int kDpi = 300;
// At print font size 30 an A4 page holds 30 lines: 100 full lines and the empty one make 4
// pages.
constexpr int kLines = 100;
constexpr int kPages = 4;

// Pages from 1 as the dialog takes them; From 0 for all pages.
struct FileCase {
  const char* Name;
  int From;
  int To;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.Name;
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The dark pixels of either page that have none within a pixel on the other.
int Unmatched(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return a.width() * a.height();
  int unmatched = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (Dark(a, x, y) && !DarkNear(b, {x, y}))
        ++unmatched;
      if (Dark(b, x, y) && !DarkNear(a, {x, y}))
        ++unmatched;
    }
  }
  return unmatched;
}

// The job number cups-pdf puts into the name of a job's file: the order the jobs were printed.
int JobNumber(const QFileInfo& f) {
  const QRegularExpressionMatch m = QRegularExpression(R"(job_(\d+))").match(f.fileName());
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class PrintToFileTest : public uitest::PrintQueueTest,
                        public ::testing::WithParamInterface<FileCase> {
 protected:
  PrintToFileTest() : PrintQueueTest("pelidrom-file-") {}

  // Chooses the command's pages in the print dialog, then prints to the file when one is named,
  // to the queue otherwise.
  void Print(TfrmMain& form, const QString& file) {
    const FileCase& c = GetParam();
    ModalDialogs<QPrintDialog> dialogs({[&](QPrintDialog& d) {
      if (!file.isEmpty()) {
        auto* printers = d.findChild<QComboBox*>("printers");
        auto* name = d.findChild<QLineEdit*>("filename");
        ASSERT_TRUE(printers != nullptr && name != nullptr);
        // The file entry comes last, after a separator.
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(file);
      }
      ASSERT_NO_FATAL_FAILURE(ChoosePages(d, c.From, c.To));
      d.accept();
    }});
    form.ActionPrint->trigger();
    ASSERT_EQ(dialogs.Shown, 1);
  }

  [[nodiscard]] std::vector<QImage> RenderAll(const QString& pdf, const QString& prefix) const {
    RunTool("pdftoppm", {"-r", QString::number(kDpi), "-gray", pdf, prefix});
    std::vector<QImage> pages;
    const QFileInfo base(prefix);
    for (const QFileInfo& f :
         QDir(base.path()).entryInfoList({base.fileName() + "-*.pgm"}, QDir::Files, QDir::Name)) {
      pages.emplace_back(f.filePath());
      QFile::remove(f.filePath());
    }
    return pages;
  }
};

TEST_P(PrintToFileTest, OneFileHoldsEveryPageInOrderAsTheQueuePrintsThem) {
  const FileCase& c = GetParam();
  UseDefaultPrinter(kQueue);
  WriteFile("pelidrom.ini", "[Vars]\nPrintFontSize=30\nPreviewZoom=0.5\n");
  TfrmMain& form = ShownWith("file.pbin", uitest::FullLines(kLines));
  form.ActionPrintPreview->trigger();
  ASSERT_EQ(gDrawingManager->GetPageCount(), kPages);
  platform::CurrentPrinter().setDocName(FJob);
  const int first = c.From == 0 ? 1 : c.From;
  const int last = c.From == 0 ? kPages : c.To;
  const int count = last - first + 1;

  // The queue: one job a page, in the order printed.
  Print(form, {});
  QFileInfoList jobs = WaitForFiles(count, kQueue);
  ASSERT_EQ(jobs.size(), count) << "the queue wrote too few jobs for " << FJob.toStdString();
  std::sort(jobs.begin(), jobs.end(),
            [](const QFileInfo& a, const QFileInfo& b) { return JobNumber(a) < JobNumber(b); });
  std::vector<QImage> queued;
  for (const QFileInfo& f : jobs) {
    const QImage page = uitest::RenderPdfPage(f.filePath(), kDpi, Q(Dir()) + "queued");
    ASSERT_FALSE(page.isNull()) << f.fileName().toStdString();
    queued.push_back(page);
  }
  const QImage sheetBefore(QString::fromStdString(uMain::GetTempBitmapFileName()));

  // The file: one, with every page of the command, laid out as the queue's.
  const QString file = Q(Dir()) + "printed.pdf";
  Print(form, file);
  EXPECT_EQ(platform::CurrentPrinter().outputFileName(), file);
  EXPECT_EQ(gDrawingManager->GetPageCount(), kPages);
  const std::vector<QImage> pages = RenderAll(file, Q(Dir()) + "file");
  ASSERT_EQ(static_cast<int>(pages.size()), count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message() << "page " << first + i);
    // The same page of the queue, and not the page next to it.
    int darkPixels = 0;
    for (int y = 0; y < pages[i].height(); ++y) {
      for (int x = 0; x < pages[i].width(); ++x)
        darkPixels += Dark(pages[i], x, y) ? 1 : 0;
    }
    const int unmatched = Unmatched(pages[i], queued[i]);
    EXPECT_LT(unmatched, darkPixels / 200) << "of " << darkPixels << " dark pixels";
    if (i + 1 < count) {
      EXPECT_GT(Unmatched(pages[i], queued[i + 1]), 4 * unmatched + 100);
    }
  }
  // No job went to the queue, and the preview is laid out and placed as after the queue's.
  EXPECT_EQ(Files().size(), count);
  EXPECT_EQ(form.edPage->text(), QString::number(last));
  EXPECT_EQ(QImage(QString::fromStdString(uMain::GetTempBitmapFileName())), sheetBefore);
}

INSTANTIATE_TEST_SUITE_P(PrintToFile, PrintToFileTest,
                         ::testing::Values(FileCase{"AllPages", 0, 0}, FileCase{"PageRange", 2, 3}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                           return info.param.Name;
                         });

}  // namespace
