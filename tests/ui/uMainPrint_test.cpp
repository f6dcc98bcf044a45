/*
 * Drives the main window's print preview, printing, zoom, print setting and ring view commands
 * against a 600-dpi A4 PDF printer, and checks what each command leaves behind: the display mode,
 * which widgets and actions show, the preview bitmap file, the page and zoom fields, the printed
 * file and the stored words. SetUp hands the printer to the platform before any window exists, and
 * TearDown takes it away only after the window is destroyed and the printer canvas's document is
 * ended. Each test builds its window through Shown, then triggers actions in turn. The handlers
 * given to ModalDialogs answer the dialogs as they open, and Shown counts them.
 */
#include "analysis/uLogAnalyzer.h"
#include "analysis/uRingView.h"
#include "capture/uFileNames.h"
#include "capture/uRingMemory.h"
#include "capture/uVMemory.h"
#include "drawing/uCanvas.h"
#include "platform/draw/Bitmap.h"
#include "platform/files/FileStream.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/RadioGroup.h"
#include "settings/uGlobalVars.h"
#include "ui/CaptureFiles.h"
#include "ui/DropEvents.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgPrintSetting.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using uitest::ModalDialogs;

// The main window on a 600-dpi A4 PDF printer with 200 full lines of 16 words; at print font
// size 30 a page holds 61 lines, so the capture has 4 pages.
class PrintCommandsTest : public uitest::MainWindowTest {
 protected:
  // Runs before every test, so each test gets a fresh printer writing into its own directory's
  // page.pdf.
  void SetUp() override {
    MainWindowTest::SetUp();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(PdfName()));
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // Twelve points on each side, given in points rather than in printer dots.
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    // The raw pointer is taken before the move empties the unique_ptr; the platform owns the
    // printer from here, and FPrinter stays valid only until TearDown clears it.
    FPrinter = printer.get();
    platform::SetCurrentPrinter(std::move(printer));
    // The print setting dialog is wrapped for the test's lifetime; TearDown drops it after the
    // main window and before the printer.
    FPrintSetting.emplace(dlgPrintSetting);
  }
  void TearDown() override {
    Destroy();
    FPrintSetting.reset();
    // The printer canvas's document is ended while its printer still exists, since the next line
    // drops that printer.
    platform::CurrentPrinterCanvas().EndDoc();
    platform::SetCurrentPrinter(nullptr);
    MainWindowTest::TearDown();
  }

  TfrmMain& Shown(int lines = 200) {
    TfrmMain& form = CreateShown();
    form.resize(800, 600);
    for (int line = 0; line < lines; ++line) {
      for (CaptureWord i = 0; i < 16; ++i)
        gLogAnalyzer->AddData((line + i) & 0xFF);
    }
    return form;
  }

  [[nodiscard]] std::string PdfName() const { return Dir() + "page.pdf"; }

  // Keeps the print dialog on the test's PDF file: with print queues installed it offers the
  // system's default printer first, whatever printer it was given.
  void ChooseTheFile(QPrintDialog& d) const {
    // Both widgets are looked up by their object names in Qt's dialog; the assertion stops the
    // handler if either is missing.
    auto* printers = d.findChild<QComboBox*>("printers");
    auto* file = d.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(printers != nullptr && file != nullptr);
    // The last printer entry is chosen and the file name field is set to PdfName, so the job lands
    // in the file the tests check.
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(QString::fromStdString(PdfName()));
  }
  // The screen's top line; printing moves it to the first line of the last page printed, 61 for
  // page 2 and 122 for page 3.
  [[nodiscard]] static std::int32_t Top() { return gDrawingManager->GetScreen().GetTopLine(); }

  QPrinter* FPrinter = nullptr;
  std::optional<uitest::TestForm<TdlgPrintSetting>> FPrintSetting;
};

// Entering the preview hides the line view's paint box, scroll bar and first toolbar and shows the
// second toolbar and the picture; leaving reverses each of these.
TEST_F(PrintCommandsTest, PreviewSwapsTheToolBarsAndCommandsAndLeavingRestoresTheLineView) {
  TfrmMain& form = Shown();
  form.ActionPrintPreview->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
  EXPECT_TRUE(form.PaintBox1->isHidden());
  EXPECT_TRUE(form.ScrollBar1->isHidden());
  EXPECT_TRUE(form.ToolBar1->isHidden());
  EXPECT_FALSE(form.ToolBar2->isHidden());
  EXPECT_FALSE(form.Image1->isHidden());
  for (QAction* a :
       {form.ActionNew, form.ActionOpen, form.ActionSave, form.ActionExport,
        form.miSettings->menuAction(), form.MenuMonitor->menuAction(), form.ActionStart,
        form.ActionStop, form.ActionCommSetting, form.ActionPrintPreview})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  for (QAction* a : {form.ActionSaveAs, form.ActionPrintPreviewEnd, form.ActionPrint,
                     form.ActionPreviewZoomUp, form.ActionPreviewZoomDown, form.ActionPrintSetting})
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
  // The picture is the sheet at zoom 0.5, loaded from the preview file, 10 pixels of margin.
  const QImage file(QString::fromStdString(uMain::GetTempBitmapFileName()));
  // The A4 sheet is 4960 by 7016 dots at 600 dpi; at zoom 50 the divisor is 12, giving 413 by 584
  // pixels.
  EXPECT_EQ(file.size(), QSize(413, 584));
  EXPECT_EQ(form.Image1->pixmap().size(), file.size());
  EXPECT_EQ(form.Image1->pos(), QPoint(10, 10));
  // The scroll area's content is the picture plus the 10-pixel margin on each side: 413 + 20 and
  // 584 + 20.
  EXPECT_EQ(form.ScrollBox1->widget()->minimumSize(), QSize(433, 604));
  EXPECT_EQ(form.edZoom->text(), "50");
  EXPECT_EQ(form.edPage->text(), "1");

  form.ActionPrintPreviewEnd->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Normal);
  EXPECT_FALSE(form.PaintBox1->isHidden());
  EXPECT_FALSE(form.ScrollBar1->isHidden());
  EXPECT_FALSE(form.ToolBar1->isHidden());
  EXPECT_TRUE(form.ToolBar2->isHidden());
  EXPECT_TRUE(form.Image1->isHidden());
  // Leaving the preview drops the minimum size again, so the scroll area no longer reserves room
  // for the sheet.
  EXPECT_EQ(form.ScrollBox1->widget()->minimumSize(), QSize(0, 0));
  for (QAction* a : {form.ActionNew, form.ActionOpen, form.ActionSave, form.ActionExport,
                     form.ActionPrintPreview, form.MenuMonitor->menuAction()})
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
  for (QAction* a : {form.ActionPrintPreviewEnd, form.ActionPrint, form.ActionPreviewZoomUp})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  // The line view is laid out on the screen again.
  EXPECT_FALSE(gDrawingManager->GetCanvas().IsPrinter());
  // Matching the paint box's width shows that the canvas was laid out on the screen again, not
  // left at the printer's size.
  EXPECT_EQ(gDrawingManager->GetCanvas().GetScreenBitmap().Width(), form.PaintBox1->width());
}

// Each step renders a new preview file; steps past 25 or 200 leave the zoom where it is.
TEST_F(PrintCommandsTest, ZoomStepsByAQuarterWithinItsLimitsAndRendersEveryTime) {
  struct Step {
    bool up;
    const char* shown;
  };
  // The zoom is set directly, and the preview file is removed before each step, so its existence
  // afterwards proves that the step rendered again.
  const auto run = [this](TfrmMain& form, double from, const std::vector<Step>& steps) {
    gGlobalVars->PreviewZoom = from;
    for (const Step& s : steps) {
      std::filesystem::remove(uMain::GetTempBitmapFileName());
      (s.up ? form.ActionPreviewZoomUp : form.ActionPreviewZoomDown)->trigger();
      EXPECT_EQ(form.edZoom->text().toStdString(), s.shown);
      EXPECT_TRUE(std::filesystem::exists(uMain::GetTempBitmapFileName()));
    }
  };
  TfrmMain& form = Shown(5);
  form.ActionPrintPreview->trigger();
  run(form, 0.5,
      {{false, "25"},
       {false, "25"},
       {true, "50"},
       {true, "75"},
       {true, "100"},
       {true, "125"},
       {true, "150"},
       {true, "175"},
       {true, "200"},
       {true, "200"}});
  // The divisor falls as the zoom rises: 12 at 50, 3 at 200. Starting from 0.6, two steps down
  // give 35 and then 10, and a third step leaves 10.
  EXPECT_EQ(gDrawingManager->GetCanvas().GetDivisor(), 3);
  // A zoom read from an edited settings file keeps its offset from the quarters.
  run(form, 0.6, {{false, "35"}, {false, "10"}, {false, "10"}});
}

// Each stored value outside the range still renders a preview and comes back into range after one
// step down and one step up.
TEST_F(PrintCommandsTest, AZoomOutsideItsRangeFromTheSettingsFileRendersAndStepsBackIntoIt) {
  // 0 once made every preview fail, -1 and 50 gave sheets of full printer resolution, and from
  // 2.25 up or -0.25 down the zoom commands could never leave the stored value.
  struct Case {
    const char* stored;
    const char* shown;
    std::int32_t divisor;
    const char* afterDown;
    const char* afterUp;
  } cases[] = {
      {"0", "50", 12, "25", "50"},    {"-0.25", "50", 12, "25", "50"},
      {"-1", "50", 12, "25", "50"},   {"2.25", "200", 3, "175", "200"},
      {"50", "200", 3, "175", "200"},
  };
  // The window is destroyed and the settings file rewritten before each case, so the new window
  // reads the stored zoom when it is created.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Destroy();
    WriteFile("pelidrom.ini", std::string("[Vars]\nPreviewZoom=") + c.stored + "\n");
    // Collects any message box shown while the case runs; the case expects none.
    uitest::ModalBoxes boxes;
    TfrmMain& form = Shown(5);
    form.ActionPrintPreview->trigger();
    // Per the table, values at or below zero show as 50 with divisor 12, and values above 2 show
    // as 200 with divisor 3.
    EXPECT_EQ(form.edZoom->text().toStdString(), c.shown);
    EXPECT_EQ(gDrawingManager->GetCanvas().GetDivisor(), c.divisor);
    EXPECT_TRUE(std::filesystem::exists(uMain::GetTempBitmapFileName()));
    form.ActionPreviewZoomDown->trigger();
    EXPECT_EQ(form.edZoom->text().toStdString(), c.afterDown);
    form.ActionPreviewZoomUp->trigger();
    EXPECT_EQ(form.edZoom->text().toStdString(), c.afterUp);
    EXPECT_TRUE(boxes.Boxes.empty());
  }
}

TEST_F(PrintCommandsTest, PrintPrintsTheRangeChosenInThePrintDialog) {
  TfrmMain& form = Shown();
  form.ActionPrintPreview->trigger();
  // Page 2 is shown before printing, so printing the shown page is told apart from printing the
  // first.
  form.ActionPageNext->trigger();
  ASSERT_EQ(form.edPage->text(), "2");
  std::vector<QPrinter::PrintRange> offered;
  ModalDialogs<QPrintDialog> dialogs({
      [&offered, this](QPrintDialog& d) {
        // The first time the page shown is chosen.
        offered.push_back(d.printer()->printRange());
        // The dialog is offered the capture's four pages as its upper limit.
        EXPECT_EQ(d.maxPage(), 4);
        ChooseTheFile(d);
        d.accept();
      },
      [this](QPrintDialog& d) {
        ChooseTheFile(d);
        auto* range = d.findChild<QRadioButton*>("printRange");
        auto* from = d.findChild<QSpinBox*>("from");
        auto* to = d.findChild<QSpinBox*>("to");
        ASSERT_TRUE(range != nullptr && from != nullptr && to != nullptr);
        range->setChecked(true);
        to->setValue(3);
        from->setValue(2);
        d.accept();
      },
      [](QPrintDialog& d) { d.reject(); },
  });
  form.ActionPrint->trigger();
  // The first dialog was offered the Selection range, which stands for the page shown; only the
  // first handler records it.
  ASSERT_EQ(offered, std::vector<QPrinter::PrintRange>{QPrinter::Selection});
  EXPECT_TRUE(std::filesystem::exists(PdfName()));
  EXPECT_EQ(Top(), 61);
  EXPECT_EQ(form.edPage->text(), "2");

  std::filesystem::remove(PdfName());
  form.ActionPrint->trigger();
  EXPECT_TRUE(std::filesystem::exists(PdfName()));
  // After pages 2 to 3 are printed, the view stands on the last printed page.
  EXPECT_EQ(Top(), 122);
  EXPECT_EQ(form.edPage->text(), "3");
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);

  // Cancel prints nothing.
  std::filesystem::remove(PdfName());
  form.ActionPrint->trigger();
  EXPECT_FALSE(std::filesystem::exists(PdfName()));
  // The third dialog was rejected, so the file removed before it stays absent.
  EXPECT_EQ(dialogs.Shown, 3);
}

// After a drop the preview restarts at page 1 with the dropped file's page count, and the picture
// shown matches a fresh rendering.
TEST_F(PrintCommandsTest, AFileDroppedOnThePreviewIsShownFromItsFirstPage) {
  struct Case {
    const char* file;
    // Held open by a writer of the program's own, so that it cannot be read.
    bool busy;
    std::int32_t pages;
  } cases[] = {{"dropped.pbin", false, 2}, {"busy.pbin", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Destroy();
    TfrmMain& form = Shown();
    // Large enough that the pages' texts tell them apart.
    gGlobalVars->PreviewZoom = 2.0;
    form.ActionPrintPreview->trigger();
    form.ActionPageNext->trigger();
    form.ActionPageNext->trigger();
    ASSERT_EQ(form.edPage->text(), "3");
    const QImage old = form.Image1->pixmap().toImage();
    // 70 lines: two pages, the second shorter than the old capture's third.
    const std::string name = Dir() + c.file;
    uitest::WriteCapture(name, uitest::FullLines(70));
    // The writer is opened after the capture is written and held until the case ends, which keeps
    // the file busy while it is dropped.
    std::optional<platform::FileStream> writer;
    if (c.busy)
      writer.emplace(platform::FileStream::Create(name));
    // Removed so that finding it again shows the drop rendered a new preview.
    std::filesystem::remove(uMain::GetTempBitmapFileName());

    uitest::ModalBoxes boxes;
    EXPECT_TRUE(uitest::DragAndDrop(form, *uitest::FileUrls({name}), QPoint(200, 200)).Dropped);
    // A busy file gives one message box, and the current file name stays empty.
    EXPECT_EQ(boxes.Boxes.size(), c.busy ? 1u : 0u);
    EXPECT_EQ(gCurrentFileName, c.busy ? std::string() : name);
    EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(form.edPage->text(), "1");
    EXPECT_EQ(gDrawingManager->GetPageCount(), c.pages);
    EXPECT_TRUE(std::filesystem::exists(uMain::GetTempBitmapFileName()));
    const QImage shown = form.Image1->pixmap().toImage();
    EXPECT_NE(shown, old);
    // What a fresh rendering of that page shows, header and footer included.
    form.UpdatePreview();
    EXPECT_EQ(shown, form.Image1->pixmap().toImage());
    // No override cursor may be left on the application after the drop, including the failing
    // case.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// Window resizes in the preview keep its page count, top line and page field; after leaving, the
// screen bitmap takes the window's new size.
TEST_F(PrintCommandsTest, ResizingTheWindowKeepsThePreviewsPagesAndLeavingFollowsTheNewSize) {
  TfrmMain& form = Shown();
  form.ActionPrintPreview->trigger();
  form.ActionPageNext->trigger();
  const std::int32_t pages = gDrawingManager->GetPageCount();
  const std::int32_t top = Top();
  ASSERT_GT(pages, 1);
  for (const QSize size : {QSize(1000, 900), QSize(640, 300)}) {
    form.resize(size);
    // Delivers the posted resize events before the checks.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(gDrawingManager->GetPageCount(), pages) << size.width();
    EXPECT_EQ(Top(), top) << size.width();
    EXPECT_EQ(form.edPage->text(), "2");
  }
  form.ActionPrintPreviewEnd->trigger();
  EXPECT_EQ(gDrawingManager->GetCanvas().GetScreenBitmap().Width(), form.PaintBox1->width());
  EXPECT_EQ(gDrawingManager->GetCanvas().GetScreenBitmap().Height(), form.PaintBox1->height());
}

TEST_F(PrintCommandsTest, PrintSettingEditsTheFontSizeOfTheCurrentModeAndTheOrientation) {
  TfrmMain& form = Shown();
  ModalDialogs<TdlgPrintSetting> dialogs({
      [](TdlgPrintSetting& d) {
        // From the line view the dialog shows the display font size, 12 at first.
        EXPECT_EQ(d.UpDownFontSize->value(), 12);
        EXPECT_EQ(d.OrientationIndex(), 0);
        // 150 is over the dialog's limit of 100, which is what reaches DisplayFontSize.
        d.UpDownFontSize->setValue(150);
        d.RadioGroupOrientation->Button(1)->click();
        d.Button1->click();
      },
      [](TdlgPrintSetting& d) {
        // From the preview it shows the print font size instead, and the landscape orientation
        // chosen before.
        EXPECT_EQ(d.UpDownFontSize->value(), 30);
        EXPECT_EQ(d.OrientationIndex(), 1);
        d.UpDownFontSize->setValue(60);
        d.Button1->click();
      },
      [](TdlgPrintSetting& d) {
        d.UpDownFontSize->setValue(8);
        d.RadioGroupOrientation->Button(0)->click();
        d.Button2->click();
      },
  });
  // From the line view: the screen font size, up to the dialog's limit of 100.
  form.ActionPrintSetting->trigger();
  EXPECT_EQ(gGlobalVars->DisplayFontSize, 100);
  EXPECT_EQ(gGlobalVars->PrintFontSize, 30);
  EXPECT_EQ(gGlobalVars->PrintOrient, 1);
  // The chosen orientation reaches the printer's page layout as well as the settings.
  EXPECT_EQ(FPrinter->pageLayout().orientation(), QPageLayout::Landscape);
  const std::string ini = ReadFile("pelidrom.ini");
  EXPECT_NE(ini.find("DisplayFontSize=100"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PrintOrient=1"), std::string::npos) << ini;

  // From the preview: the print font size, and the page is rendered again with it.
  form.ActionPrintPreview->trigger();
  // Landscape at print font size 30 holds 39 lines a page; the larger font of the next dialog must
  // hold fewer.
  ASSERT_EQ(gDrawingManager->GetScreen().GetLinesPerPage(), 39);
  form.ActionPrintSetting->trigger();
  EXPECT_EQ(gGlobalVars->PrintFontSize, 60);
  EXPECT_LT(gDrawingManager->GetScreen().GetLinesPerPage(), 39);

  // Cancel changes nothing.
  form.ActionPrintSetting->trigger();
  EXPECT_EQ(gGlobalVars->PrintFontSize, 60);
  EXPECT_EQ(gGlobalVars->PrintOrient, 1);
  EXPECT_EQ(dialogs.Shown, 3);
}

TEST_F(PrintCommandsTest, RingViewTakesTheWordsAndLeavingMergesThemIntoTheStoreInOrder) {
  TfrmMain& form = Shown(0);
  for (CaptureWord w : {0x01u, 0x02u, 0x03u})
    gLogAnalyzer->AddData(w);
  // In the ring view new words go to the ring memory, not to the store.
  form.ActionRing->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Ring);
  ASSERT_NE(gRingMemory, nullptr);
  ASSERT_NE(gRingView, nullptr);
  EXPECT_TRUE(form.ActionRing->isChecked());
  EXPECT_TRUE(form.ScrollBar1->isHidden());
  EXPECT_FALSE(form.MenuFind->isEnabled());
  for (QAction* a :
       {form.ActionPrintPreview, form.ActionFind, form.ActionFindPrev, form.ActionFindNext})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  // The preview command does nothing in the ring view.
  form.ActionPrintPreviewExecute();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Ring);

  for (CaptureWord w : {0x04u, 0x05u, 0x00800006u})
    gLogAnalyzer->AddData(w);
  // The store still holds the three words from before the ring; the ring holds the three added
  // since.
  EXPECT_EQ(gVMemory->Count(), 3);
  EXPECT_EQ(gRingMemory->FCount, 3);

  form.ActionRing->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Normal);
  EXPECT_EQ(gRingMemory, nullptr);
  EXPECT_EQ(gRingView, nullptr);
  EXPECT_FALSE(form.ActionRing->isChecked());
  EXPECT_FALSE(form.ScrollBar1->isHidden());
  EXPECT_TRUE(form.MenuFind->isEnabled());
  for (QAction* a :
       {form.ActionPrintPreview, form.ActionFind, form.ActionFindPrev, form.ActionFindNext})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  // Leaving appends the ring's words after the store's, in the order they came, with the high bits
  // of 0x00800006 kept.
  ASSERT_EQ(gVMemory->Count(), 6);
  std::vector<CaptureWord> stored;
  for (std::int32_t i = 0; i < 6; ++i)
    stored.push_back(gVMemory->GetWord(i));
  EXPECT_EQ(stored, (std::vector<CaptureWord>{1, 2, 3, 4, 5, 0x00800006u}));
  // The words after leaving go to the store.
  gLogAnalyzer->AddData(0x07);
  EXPECT_EQ(gVMemory->Count(), 7);
}

// Destroying the window while the ring view is on must clear both globals.
TEST_F(PrintCommandsTest, EndingTheProgramInTheRingViewFreesTheRingAndItsView) {
  TfrmMain& form = Shown(0);
  form.ActionRing->trigger();
  gLogAnalyzer->AddData(0x41);
  ASSERT_NE(gRingView, nullptr);
  // The sanitizer build reports a leak if they are not freed.
  Destroy();
  EXPECT_EQ(gRingMemory, nullptr);
  EXPECT_EQ(gRingView, nullptr);
}

// The ring command is ignored in the preview; with no printer, turning the ring view on and off
// must not enable the preview again.
TEST_F(PrintCommandsTest, RingCommandDoesNothingInThePreviewAndLeavingKeepsAMissingPrinter) {
  TfrmMain& form = Shown(3);
  form.ActionPrintPreview->trigger();
  form.ActionRing->trigger();
  EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
  EXPECT_EQ(gRingMemory, nullptr);
  form.ActionPrintPreviewEnd->trigger();

  // NoPrinter is set directly, without any change to the printer.
  gGlobalVars->NoPrinter = true;
  form.ActionRing->trigger();
  form.ActionRing->trigger();
  EXPECT_FALSE(form.ActionPrintPreview->isEnabled());
}

TEST_F(PrintCommandsTest, PrintSettingDialogTakesTheTextsOfTheChosenLanguage) {
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    Destroy();
    // The language is set between Destroy and Shown, so the dialog built with the new window takes
    // its texts.
    SetJapanese(japanese);
    Shown(0);
    const TdlgPrintSetting& d = *dlgPrintSetting;
    EXPECT_EQ(d.windowTitle(), japanese ? "印刷設定" : "Setup Print");
    EXPECT_EQ(d.LabelFontSize->text(), japanese ? "フォントサイズ(&F)" : "&Font Size");
    EXPECT_EQ(d.RadioGroupOrientation->title(), japanese ? "印刷の向き" : "Paper Orientation");
    EXPECT_EQ(d.RadioGroupOrientation->Button(0)->text(), japanese ? "縦(&V)" : "&Vertical");
    EXPECT_EQ(d.RadioGroupOrientation->Button(1)->text(), japanese ? "横(&H)" : "&Horizontal");
    EXPECT_EQ(d.Button2->text(), "キャンセル");
  }
}

}  // namespace
