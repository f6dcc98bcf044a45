// The display modes and the commands of the print preview: preview on and off, the ring view on
// and off, zoom, Print and the print settings.
#include "ui/uMain.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uLogAnalyzerLong.h"
#include "analysis/uRingView.h"
#include "capture/uFileNames.h"
#include "capture/uRingMemory.h"
#include "drawing/uCanvas.h"
#include "platform/draw/Bitmap.h"
#include "platform/print/Printer.h"
#include "platform/widgets/PaintBox.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgPrintSetting.h"
#include "ui/uHistory.h"
#include "ui/uMainWait.h"
#include "views/uDrawingManager.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The printer whose print dialog has been shown: the dialog offers the page shown (the
// selection) the first time and the range chosen last after that.
const QPrinter* gRangeChosenFor = nullptr;

void SetHistoryVisible(bool visible) {
  if (gHistory != nullptr)
    gHistory->SetVisible(visible);
}

// The sheet at the largest zoom on a screen of ratio 2 is some 140 megabytes of pixels, beyond
// the toolkit's default limit for a picture read from a file; the file is the program's own.
QPixmap ReadPreviewPicture(const QString& fileName) {
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(0);
  QImageReader reader(fileName, "BMP");
  const QSize size = reader.size();
  QImage image = reader.read();
  QImageReader::setAllocationLimit(limit);
  // A file the rendering has just written is read whole unless its pixels do not fit.
  if (image.isNull())
    throw platform::PictureError(size.width(), size.height());
  // In place: the pixmap takes over the image's pixels instead of a copy of them.
  QPixmap picture = QPixmap::fromImage(std::move(image));
  if (picture.isNull())
    throw platform::PictureError(size.width(), size.height());
  return picture;
}

}  // namespace

void TfrmMain::ActionPrintPreviewExecute() {
  switch (gGlobalVars->DispMode.load()) {
    case TDispMode::Normal:
      ActionStopExecute();
      for (QAction* a : {ActionNew, ActionOpen, ActionSave, ActionExport, miSettings->menuAction(),
                         MenuMonitor->menuAction(), ActionStart, ActionStop, ActionCommSetting})
        a->setVisible(false);
      SetHistoryVisible(false);
      ActionPrintPreview->setVisible(false);
      for (QAction* a :
           {ActionPrintPreviewEnd, ActionPrint, ActionPreviewZoomUp, ActionPreviewZoomDown})
        a->setVisible(true);
      PaintBox1->hide();
      ScrollBar1->hide();
      // A hidden widget keeps the focus it had: the keys would go on moving the line view
      // instead of reaching the form, which moves the picture.
      ScrollBar1->clearFocus();
      ToolBar1->hide();
      ToolBar2->show();
      ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      Image1->show();
      gGlobalVars->DispMode = TDispMode::Print;
      UpdatePreview();
      break;
    case TDispMode::Print:
      for (QAction* a :
           {ActionNew, ActionOpen, ActionSave, ActionSaveAs, ActionExport, miSettings->menuAction(),
            MenuMonitor->menuAction(), ActionStart, ActionStop, ActionCommSetting})
        a->setVisible(true);
      SetHistoryVisible(true);
      ActionPrintPreview->setVisible(true);
      for (QAction* a :
           {ActionPrintPreviewEnd, ActionPrint, ActionPreviewZoomUp, ActionPreviewZoomDown})
        a->setVisible(false);
      Image1->hide();
      // The picture's margins no longer hold the scroll box's ranges open.
      ScrollBox1->widget()->setMinimumSize(0, 0);
      ToolBar2->hide();
      ToolBar1->show();
      ScrollBar1->show();
      ScrollBar1->setFocus();
      PaintBox1->show();
      gGlobalVars->DispMode = TDispMode::Normal;
      if (gDrawingManager != nullptr) {
        gDrawingManager->SetScreenMode();
        gDrawingManager->SetupView(PaintBox1->width(), PaintBox1->height());
      }
      break;
    case TDispMode::Ring:
      break;
  }
}

void TfrmMain::UpdatePreview() {
  if (gGlobalVars->DispMode.load() != TDispMode::Print || gDrawingManager == nullptr)
    return;
  const TWaitScope wait(*this);
  // Fifteen significant digits: 0.35 shows as 35, not as the double's 35.00000000000001.
  edZoom->setText(QString::number(gGlobalVars->GetPreviewZoom() * 100.0, 'g', 15));
  // The old picture goes first: at the largest zoom on a screen of a high ratio the new one and
  // the rendering's own may be all the memory there is. Should they not fit, the preview stays
  // empty and the zoom steps that fit work as before.
  Image1->clear();
  ScrollBox1->widget()->setMinimumSize(0, 0);
  gDrawingManager->RenderPreview();
  QPixmap picture = ReadPreviewPicture(QString::fromStdString(uMain::GetTempBitmapFileName()));
  // Rendered at the screen's pixels: shown at its size in logical pixels, pixel for pixel.
  picture.setDevicePixelRatio(gDrawingManager->GetCanvas().GetPreviewRatio());
  const QSize size = picture.deviceIndependentSize().toSize();
  Image1->setPixmap(picture);
  Image1->resize(size);
  // A margin of 10 pixels on every side of the picture.
  ScrollBox1->widget()->setMinimumSize(size.width() + 20, size.height() + 20);
  edPage->setText(QString::number(gDrawingManager->GetCurrentPage()));
}

void TfrmMain::FormScreenChanged() {
  // The preview's picture has the pixels of the screen it was rendered for; on a screen of
  // another pixel ratio it is rendered again for that one's.
  if (gDrawingManager != nullptr &&
      gDrawingManager->GetCanvas().GetPreviewRatio() != Image1->devicePixelRatioF())
    UpdatePreview();
}

void TfrmMain::ActionPreviewZoomUpExecute() {
  gGlobalVars->SetPreviewZoom(gGlobalVars->GetPreviewZoom() + 0.25);
  UpdatePreview();
}

void TfrmMain::ActionPreviewZoomDownExecute() {
  gGlobalVars->SetPreviewZoom(gGlobalVars->GetPreviewZoom() - 0.25);
  UpdatePreview();
}

void TfrmMain::ActionPrintExecute() {
  if (gDrawingManager == nullptr)
    return;
  // The dialog's pages are the preview's: when the printer changed since the preview was
  // rendered (another default printer, its paper), the preview is laid out again first.
  if (platform::RefreshCurrentPrinter())
    UpdatePreview();
  QPrinter& printer = platform::CurrentPrinter();
  QPrintDialog PrintDialog1(&printer, this);
  PrintDialog1.setObjectName("PrintDialog1");
  PrintDialog1.setOption(QAbstractPrintDialog::PrintSelection, true);
  PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, true);
  PrintDialog1.setMinMax(1, std::max(1, gDrawingManager->GetPageCount()));
  if (gRangeChosenFor != &printer) {
    printer.setPrintRange(QPrinter::Selection);
    gRangeChosenFor = &printer;
  }
  if (PrintDialog1.exec() != QDialog::Accepted)
    return;
  gGlobalVars->DispMode = TDispMode::Print;
  switch (printer.printRange()) {
    case QPrinter::AllPages:
      gDrawingManager->PrintAll();
      break;
    case QPrinter::PageRange:
      gDrawingManager->PrintPages(printer.fromPage() - 1, printer.toPage() - 1);
      break;
    case QPrinter::Selection:
    case QPrinter::CurrentPage:
      gDrawingManager->PrintCurrentPage();
      break;
  }
  UpdatePreview();
}

void TfrmMain::ActionPrintSettingExecute() {
  if (dlgPrintSetting == nullptr)
    return;
  dlgPrintSetting->UpDownFontSize->setValue(gGlobalVars->GetFontSize());
  dlgPrintSetting->SetOrientationIndex(gGlobalVars->PrintOrient);
  if (dlgPrintSetting->exec() != QDialog::Accepted)
    return;
  gGlobalVars->SetFontSize(dlgPrintSetting->UpDownFontSize->value());
  gGlobalVars->SetPrintOrient(dlgPrintSetting->OrientationIndex());
  gGlobalVars->Save(uMain::GetIniFileName());
  UpdatePreview();
}

void TfrmMain::ActionRingExecute() {
  switch (gGlobalVars->DispMode.load()) {
    case TDispMode::Normal: {
      auto ring = std::make_unique<CRingMemory>();
      auto view = std::make_unique<CRingView>(&PaintBox1->GetCanvas());
      {
        // The sink reads both under the list's lock; both exist before the mode sends it there.
        const std::unique_lock lock = gLineItemAnaHolder->MainLock();
        gRingMemory = ring.release();
        gRingView = view.release();
      }
      gGlobalVars->DispMode = TDispMode::Ring;
      ActionRing->setChecked(true);
      ScrollBar1->hide();
      // The keys go to the form, which does nothing with them in the ring view.
      ScrollBar1->clearFocus();
      MenuFind->setEnabled(false);
      for (QAction* a : {ActionPrintPreview, ActionFind, ActionFindPrev, ActionFindNext})
        a->setEnabled(false);
      break;
    }
    case TDispMode::Ring: {
      // The long-time sink feeds the ring view without the list's lock: it stops first.
      if (gLogAnalyzerLong->FActive.load())
        ActionLongStopExecute();
      gGlobalVars->DispMode = TDispMode::Normal;
      ActionRing->setChecked(false);
      ScrollBar1->show();
      ScrollBar1->setFocus();
      if (gDrawingManager != nullptr) {
        gDrawingManager->ReanalyzeWithRing();
      } else {
        gLogAnalyzer->MergeRing();
      }
      std::unique_ptr<CRingMemory> ring;
      std::unique_ptr<CRingView> view;
      {
        // Once the lock is ours the capture thread has finished any word it was adding to them.
        const std::unique_lock lock = gLineItemAnaHolder->MainLock();
        ring.reset(gRingMemory);
        view.reset(gRingView);
        gRingMemory = nullptr;
        gRingView = nullptr;
      }
      MenuFind->setEnabled(true);
      for (QAction* a : {ActionFind, ActionFindPrev, ActionFindNext})
        a->setEnabled(true);
      ActionPrintPreview->setEnabled(!gGlobalVars->NoPrinter);
      break;
    }
    case TDispMode::Print:
      break;
  }
}

void TfrmMain::ClearRingView() {
  gRingMemory = nullptr;
  gRingView = nullptr;
}

void TfrmMain::FreeRingObjects() {
  // Only at the end of the run with the ring view still on; the capture thread has ended.
  if (gLogAnalyzerLong != nullptr)
    gLogAnalyzerLong->Stop();
  delete gRingView;
  delete gRingMemory;
  ClearRingView();
}
