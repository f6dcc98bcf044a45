// Where the subsystems built elsewhere join the main window: the commands of the file, monitor,
// display-mode, view and find parts, the singletons of the box link, the display lines, the
// drawing, the search and the recent files, and the view manager's operations. Each body here
// does nothing until its subsystem is in place.
#include "ui/uMain.h"

// File commands and recent files.
void TfrmMain::ActionNewExecute() {}
void TfrmMain::ActionOpenExecute() {}
void TfrmMain::ActionSaveExecute() {}
void TfrmMain::ActionSaveAsExecute() {}
void TfrmMain::ActionExportExecute() {}
void TfrmMain::ActionLoadOptionsExecute() {}
void TfrmMain::ActionSaveOptionsExecute() {}
void TfrmMain::OpenLogFile(const std::string& /*fileName*/) {}
void TfrmMain::CreateHistory() {}
void TfrmMain::SaveHistory(const std::string& /*fileName*/) {}
void TfrmMain::FreeHistory() {}
std::string TfrmMain::HistoryItem(int /*index*/) const {
  return {};
}

// Monitor commands, line parameters, the box link and the capture sinks.
void TfrmMain::ActionExitExecute() {}
void TfrmMain::ActionStartExecute() {}
void TfrmMain::ActionStopExecute() {}
void TfrmMain::ActionLongStartExecute() {}
void TfrmMain::ActionLongStopExecute() {}
void TfrmMain::ActionCommSettingExecute() {}
void TfrmMain::ActionAboutExecute() {}
void TfrmMain::CreateCommParam() {}
void TfrmMain::SaveCommParam(const std::string& /*fileName*/) {}
void TfrmMain::FreeCommParam() {}
void TfrmMain::CreateCaptureObjects() {}
void TfrmMain::DestroyBoxLink() {}
void TfrmMain::FreeSinks() {}
bool TfrmMain::IsCaptureActive() const {
  return false;
}
void TfrmMain::FollowLongLog() {}

// Display modes, preview and printing.
void TfrmMain::ActionRingExecute() {}
void TfrmMain::ActionModeLongExecute() {}
void TfrmMain::ActionPrintExecute() {}
void TfrmMain::ActionPrintPreviewExecute() {}
void TfrmMain::ActionPreviewZoomUpExecute() {}
void TfrmMain::ActionPreviewZoomDownExecute() {}
void TfrmMain::ActionPrintSettingExecute() {}
void TfrmMain::UpdatePreview() {}
void TfrmMain::ClearRingView() {}

// View commands.
void TfrmMain::ActionViewModeHeapExecute() {}
void TfrmMain::ActionViewModeSeparateTargetExecute() {}
void TfrmMain::ActionViewModeCrExecute() {}
void TfrmMain::ActionViewModeLfExecute() {}
void TfrmMain::ActionViewHexExecute() {}
void TfrmMain::ActionViewDecExecute() {}
void TfrmMain::ActionViewAsciiExecute() {}
void TfrmMain::ActionViewKanjiExecute() {}
void TfrmMain::ActionViewKanjiBinExecute() {}
void TfrmMain::ActionViewIdleExecute() {}
void TfrmMain::ActionViewTimeExecute() {}
void TfrmMain::ActionViewLineStateExecute() {}
void TfrmMain::ActionViewSettingExecute() {}

// Find and go-to-line commands, the searcher.
void TfrmMain::ActionFindExecute() {}
void TfrmMain::ActionFindPrevExecute() {}
void TfrmMain::ActionFindNextExecute() {}
void TfrmMain::ActionJumpExecute() {}
void TfrmMain::ScrollBar1KeyUp(int /*key*/) {}
void TfrmMain::CreateFinder() {}
void TfrmMain::FreeFinder() {}

// Window placement.
void TfrmMain::RestoreWindowPlacement() {}
void TfrmMain::SaveWindowPlacement() {}

// Display lines, line metrics and the view manager.
void TfrmMain::CreateLineList() {}
void TfrmMain::FreeLineList() {}
int TfrmMain::LineCount() const {
  return 0;
}
void TfrmMain::CreateDrawParameter() {}
void TfrmMain::FreeDrawParameter() {}
void TfrmMain::CreateDrawingManager() {}
void TfrmMain::FreeDrawingManager() {}
void TfrmMain::ViewDraw() {}
void TfrmMain::ViewPaintRingView() {}
void TfrmMain::ViewInvalidateRect(const QRect& /*clip*/) {}
void TfrmMain::ViewSetupView(int /*width*/, int /*height*/) {}
void TfrmMain::ViewScrollUpTo(int /*line*/) {}
void TfrmMain::ViewScrollDownTo(int /*line*/) {}
void TfrmMain::ViewScrollTo(int /*line*/) {}
void TfrmMain::ViewPrevPage() {}
void TfrmMain::ViewNextPage() {}
void TfrmMain::ViewSetAutoScroll(bool /*on*/) {}
