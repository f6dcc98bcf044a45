// Where the subsystems built elsewhere join the main window: the commands of the file, monitor,
// display-mode, view and find parts, the singletons of the box link, the display lines, the
// drawing, the search and the recent files, and the view manager's operations. A body that does
// nothing waits for its subsystem; the view operations do nothing while no view manager exists.
#include "ui/uMain.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uLogAnalyzerLong.h"
#include "capture/uFileNames.h"
#include "capture/uVMemory.h"
#include "drawing/uDrawParameter.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/ScrollBar.h"
#include "settings/uGlobalVars.h"
#include "views/uDrawingManager.h"

#include <QScrollBar>

// Monitor commands, line parameters, the box link and the capture sinks.
void TfrmMain::CreateCommParam() {
  FCommParam = std::make_unique<CCommParam>();
  FCommParam->LoadFromIni(uMain::GetIniFileName());
  SetStatusCommParam(FCommParam->ToText());
}
void TfrmMain::SaveCommParam(const std::string& fileName) {
  if (FCommParam)
    FCommParam->SaveToIni(fileName);
}
void TfrmMain::FreeCommParam() {
  FCommParam.reset();
}
void TfrmMain::CreateCaptureObjects() {
  FLogAnalyzer = std::make_unique<CLogAnalyzer>();
  gLogAnalyzer = FLogAnalyzer.get();
  FLogAnalyzerLong = std::make_unique<CLogAnalyzerLong>();
  gLogAnalyzerLong = FLogAnalyzerLong.get();
  FUSBPort = std::make_unique<CUSBPort>();
  gUSBPort = FUSBPort.get();
}
void TfrmMain::DestroyBoxLink() {
  // Returns once a running capture's thread has sent the stop word and ended.
  gUSBPort = nullptr;
  FUSBPort.reset();
}
void TfrmMain::FreeSinks() {
  gLogAnalyzer = nullptr;
  FLogAnalyzer.reset();
  // Writes the words a running log still buffers.
  gLogAnalyzerLong = nullptr;
  FLogAnalyzerLong.reset();
}
bool TfrmMain::IsCaptureActive() const {
  return gUSBPort != nullptr && gUSBPort->FActive;
}

// Display lines, line metrics and the view manager.
void TfrmMain::CreateLineList() {
  FLineItemAnaHolder = std::make_unique<CLineItemAnaHolder>();
  gLineItemAnaHolder = FLineItemAnaHolder.get();
}
void TfrmMain::FreeLineList() {
  gLineItemAnaHolder = nullptr;
  FLineItemAnaHolder.reset();
}
int TfrmMain::LineCount() const {
  return gLineItemAnaHolder != nullptr ? gLineItemAnaHolder->GetCount() : 0;
}
void TfrmMain::CreateDrawParameter() {
  FDrawParameter = std::make_unique<CDrawParameter>();
  gDrawParameter = FDrawParameter.get();
}
void TfrmMain::FreeDrawParameter() {
  gDrawParameter = nullptr;
  FDrawParameter.reset();
}
void TfrmMain::CreateDrawingManager() {
  FScrollBar1 = std::make_unique<platform::ScrollBar>(*ScrollBar1);
  FDrawingManager = std::make_unique<CDrawingManager>(&PaintBox1->GetCanvas(), *FScrollBar1);
  gDrawingManager = FDrawingManager.get();
}
void TfrmMain::FreeDrawingManager() {
  gDrawingManager = nullptr;
  FDrawingManager.reset();
  FScrollBar1.reset();
}
void TfrmMain::ViewDraw() {
  if (gDrawingManager != nullptr)
    gDrawingManager->Draw();
}
void TfrmMain::ViewPaintRingView() {
  if (gDrawingManager != nullptr)
    gDrawingManager->PaintRingView();
}
void TfrmMain::ViewInvalidateRect(const QRect& clip) {
  if (gDrawingManager != nullptr)
    gDrawingManager->InvalidateRect({clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
}
void TfrmMain::ViewSetupView(int width, int height) {
  if (gDrawingManager != nullptr)
    gDrawingManager->SetupView(width, height);
}
void TfrmMain::ViewInvalidateView() {
  if (gDrawingManager != nullptr)
    gDrawingManager->InvalidateView();
}
void TfrmMain::ViewScrollUpTo(int line) {
  if (gDrawingManager != nullptr)
    gDrawingManager->ScrollUpTo(line);
}
void TfrmMain::ViewScrollDownTo(int line) {
  if (gDrawingManager != nullptr)
    gDrawingManager->ScrollDownTo(line);
}
void TfrmMain::ViewScrollTo(int line) {
  if (gDrawingManager != nullptr)
    gDrawingManager->ScrollTo(line);
}
void TfrmMain::ViewScrollToLastPage() {
  if (gDrawingManager != nullptr)
    gDrawingManager->ScrollToLastPage();
}
void TfrmMain::ViewScrollBackFromPastEnd() {
  if (gDrawingManager != nullptr)
    gDrawingManager->ScrollBackFromPastEnd();
}
void TfrmMain::ViewPrevPage() {
  if (gDrawingManager != nullptr)
    gDrawingManager->PrevPage();
}
void TfrmMain::ViewNextPage() {
  if (gDrawingManager != nullptr)
    gDrawingManager->NextPage();
}
void TfrmMain::ViewSetAutoScroll(bool on) {
  if (gDrawingManager != nullptr)
    gDrawingManager->SetAutoScroll(on);
}
