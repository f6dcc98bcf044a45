// The preview, the page count, the print dialog's range and the printed pages all follow the
// default printer's own paper and the orientation of the print settings, through the real CUPS
// queues of scripts/test-printers: PelidromTest (A4) and PelidromTestLetter (Letter), whose
// jobs become PDF files in PELIDROM_TEST_PRINT_OUT.
#include "capture/uFileNames.h"
#include "platform/Printer.h"
#include "settings/uGlobalVars.h"
#include "ui/CaptureFiles.h"
#include "ui/MainWindowFixture.h"
#include "ui/PrintQueueFixture.h"
#include "ui/uDlgPrintSetting.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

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

using uitest::ModalDialogs;
using uitest::RunTool;

constexpr const char* kA4Queue = "PelidromTest";
constexpr const char* kLetterQueue = "PelidromTestLetter";
// Full lines of the capture; with the empty line being filled the display has one more.
constexpr int kLines = 240;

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

// The sheet at 1200 dpi and zoom 0.5 is the paper in dots divided by 25 (A4 9917 x 14033,
// Letter 10200 x 13200); a line at print font size 30 is 104 dots high, and the content is the
// paper less half an inch on three sides and 0.85 inch on the binding side.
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
    ::testing::Values(PaperCase{kA4Queue, false, {396, 561}, 123, 2, 595, 842},
                      PaperCase{kA4Queue, true, {561, 396}, 79, 4, 595, 842},
                      PaperCase{kLetterQueue, false, {408, 528}, 115, 3, 612, 792},
                      PaperCase{kLetterQueue, true, {528, 408}, 82, 3, 612, 792}),
    [](const ::testing::TestParamInfo<PaperCase>& info) {
      return std::string(info.param.Queue == kA4Queue ? "A4" : "Letter") +
             (info.param.Landscape ? "Landscape" : "Portrait");
    });

TEST_F(PaperTest, AnotherDefaultPrinterIsTakenUpByTheNextRenderingAndPrinted) {
  UseDefaultPrinter(kA4Queue);
  TfrmMain& form = Opened(false);
  form.ActionPrintPreview->trigger();
  EXPECT_EQ(Preview().Sheet, QSize(396, 561));
  EXPECT_EQ(Preview().Pages, 2);

  // The default changes while the preview is shown: the next page command lays out for it.
  UseDefaultPrinter(kLetterQueue);
  form.ActionPageNext->trigger();
  const Shown letter = Preview();
  EXPECT_EQ(letter.Sheet, QSize(408, 528));
  EXPECT_EQ(letter.LinesPerPage, 115);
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
        auto* printers = d.findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        const int letter = printers->findText(kLetterQueue);
        ASSERT_GE(letter, 0);
        printers->setCurrentIndex(letter);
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
  EXPECT_EQ(Preview().Sheet, QSize(408, 528));
  EXPECT_EQ(Preview().Pages, 3);
  form.ActionPageLast->trigger();
  EXPECT_EQ(Preview().Sheet, QSize(408, 528));
  form.ActionPrint->trigger();
  EXPECT_EQ(chosen, std::vector<QString>{kLetterQueue});
  EXPECT_EQ(dialogs.Shown, 2);
}

}  // namespace
