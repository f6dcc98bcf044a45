#pragma once

#include "capture/uFileNames.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommParam;
class CDrawParameter;
class CDrawingManager;
class CGlobalVars;
class CHistory;
class CLineItemAnaHolder;
class CLogAnalyzer;
class CLogAnalyzerLong;
class CUSBPort;
class CVMemory;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QScrollBar;
class QToolBar;
class QToolButton;
class TDropDst;

namespace platform {
class FileDialog;
class IniFile;
class PaintBox;
class ScrollBar;
class StatusBar;
class Timer;
}  // namespace platform

namespace uMain {

// The page file of the word store: one per instance, so the instance index is in its name.
[[nodiscard]] std::string GetTempVMemoryFileName();
[[nodiscard]] std::string GetHelpFileName();
// The status report of a hit of the error search, as "Find Down Find=[ PE FE ]".
[[nodiscard]] std::string FindErrorReport(const std::string& direction,
                                          const std::string& findLabel, bool parity, bool framing);

}  // namespace uMain

// The main window. It owns every long-lived object: its creation reads the settings and creates
// the singletons, its first showing assigns the texts of the chosen language, and its destruction
// stops the capture before anything the capture uses is freed.
class TfrmMain : public QMainWindow {
 public:
  // Builds the form, then runs FormCreate.
  explicit TfrmMain(QWidget* parent = nullptr);
  // Runs FormDestroy.
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  // Components, by their form names; the form owns them.
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QLineEdit* edZoom = nullptr;
  QLabel* LabelPercent = nullptr;
  QLineEdit* edPage = nullptr;
  QToolButton* BitBtn1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  platform::PaintBox* PaintBox1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* Image1 = nullptr;
  platform::StatusBar* StatusBar1 = nullptr;
  platform::FileDialog* OpenDialog1 = nullptr;
  platform::FileDialog* SaveDialog1 = nullptr;
  platform::Timer* Timer1 = nullptr;
  TDropDst* DropDst1 = nullptr;

  QMenu* MenuFile = nullptr;
  QMenu* miSettings = nullptr;
  QMenu* MenuFind = nullptr;
  QMenu* MenuView = nullptr;
  QMenu* MenuMonitor = nullptr;
  QMenu* MenuHelp = nullptr;
  QAction* mnHistorySeparator = nullptr;
  QAction* mnHistory0 = nullptr;
  QAction* mnHistory1 = nullptr;
  QAction* mnHistory2 = nullptr;
  QAction* mnHistory3 = nullptr;
  QAction* mnHistory4 = nullptr;

  // The action list, in its order; every command of the system goes through one of these.
  QAction* ActionNew = nullptr;
  QAction* ActionOpen = nullptr;
  QAction* ActionSave = nullptr;
  QAction* ActionSaveAs = nullptr;
  QAction* ActionExport = nullptr;
  QAction* ActionLoadOptions = nullptr;
  QAction* ActionSaveOptions = nullptr;
  QAction* ActionExit = nullptr;
  QAction* ActionStart = nullptr;
  QAction* ActionStop = nullptr;
  QAction* ActionLongStart = nullptr;
  QAction* ActionLongStop = nullptr;
  QAction* ActionRing = nullptr;
  QAction* ActionModeLong = nullptr;
  QAction* ActionCommSetting = nullptr;
  QAction* ActionHelp = nullptr;
  QAction* ActionAbout = nullptr;
  QAction* ActionFind = nullptr;
  QAction* ActionFindPrev = nullptr;
  QAction* ActionFindNext = nullptr;
  QAction* ActionJump = nullptr;
  QAction* ActionPagePrev = nullptr;
  QAction* ActionPageNext = nullptr;
  QAction* ActionPage1st = nullptr;
  QAction* ActionPageLast = nullptr;
  QAction* ActionViewModeHeap = nullptr;
  QAction* ActionViewModeSeparateTarget = nullptr;
  QAction* ActionViewModeCr = nullptr;
  QAction* ActionViewModeLf = nullptr;
  QAction* ActionViewHex = nullptr;
  QAction* ActionViewDec = nullptr;
  QAction* ActionViewAscii = nullptr;
  QAction* ActionViewKanji = nullptr;
  QAction* ActionViewKanjiBin = nullptr;
  QAction* ActionViewIdle = nullptr;
  QAction* ActionViewTime = nullptr;
  QAction* ActionViewLineState = nullptr;
  QAction* ActionAutoScroll = nullptr;
  QAction* ActionViewStayOnTop = nullptr;
  QAction* ActionViewSetting = nullptr;
  QAction* ActionPrint = nullptr;
  QAction* ActionPrintPreview = nullptr;
  QAction* ActionPrintPreviewEnd = nullptr;
  QAction* ActionPreviewZoomUp = nullptr;
  QAction* ActionPreviewZoomDown = nullptr;
  QAction* ActionPrintSetting = nullptr;
  std::vector<QAction*> ActionList1;

  // Life cycle and settings files.
  void FormCreate();
  void FormShow();
  // False keeps the window open.
  [[nodiscard]] bool FormCloseQuery();
  void FormDestroy();
  void LoadMainSettings(const std::string& fileName);
  void SaveMainSettings(const std::string& fileName);
  void LoadShortCutKeys(const std::string& fileName);
  [[nodiscard]] static QKeySequence ReadShortCut(const platform::IniFile& ini,
                                                 const std::string& key);
  // The application-wide message hook; true when the message is handled and goes no further.
  bool AppMessage(QEvent* message);

  // Bilingual text table.
  [[nodiscard]] std::string SelectLanguageText(const std::string& japanese,
                                               const std::string& english) const;
  [[nodiscard]] static std::string StripAccelerator(const std::string& caption);
  void SetLanguageTexts();

  // Refresh timer, repaint and resize.
  void Timer1Timer();
  void PaintBox1Paint(const QRect& clip);
  void FormResize();

  // Navigation, status bar and small commands. Keys are Qt key codes.
  void FormMouseWheel(int wheelDelta);
  void FormKeyUp(int key);
  void ScrollBar1Scroll(int scrollPos);
  void ScrollBar1KeyUp(int key);
  // Run when the window becomes active again: the keys go to the view shown (the scroll bar of
  // the line view, or the form itself) unless a control of the window that takes keys has them.
  void GiveKeysToView();
  void ActionPagePrevExecute();
  void ActionPageNextExecute();
  void ActionPage1stExecute();
  void ActionPageLastExecute();
  void ActionAutoScrollExecute();
  void ActionViewStayOnTopExecute();
  void ActionHelpExecute();
  void mnHistory0Click(QAction* sender);
  void DropDst1FileDrop(const std::vector<std::string>& files, int x, int y);
  void SetStatusMessage(const std::string& text);
  void UpdateStatusViewStyle();
  void UpdateStatusActive();
  void SetStatusCommParam(const std::string& text);
  void SetFileTitle(const std::string& fileName);
  void BeginWait();
  void EndWait();
  void AutoScrollOn();
  void AutoScrollOff();
  void ApplyStayOnTop();

  // View commands.
  void UpdateViewActions();
  // After a view-mode or format command: check marks, preview, status panel, ring view.
  void ActionViewSupport();

  // The commands of the file, monitor, display-mode, view and find parts.
  void ActionNewExecute();
  void ActionOpenExecute();
  void ActionSaveExecute();
  void ActionSaveAsExecute();
  void ActionExportExecute();
  void ActionLoadOptionsExecute();
  void ActionSaveOptionsExecute();
  void ActionExitExecute();
  void ActionStartExecute();
  void ActionStopExecute();
  void ActionLongStartExecute();
  void ActionLongStopExecute();
  void ActionRingExecute();
  void ActionModeLongExecute();
  void ActionCommSettingExecute();
  void ActionAboutExecute();
  void ActionFindExecute();
  void ActionFindPrevExecute();
  void ActionFindNextExecute();
  void ActionJumpExecute();
  void ActionViewModeHeapExecute();
  void ActionViewModeSeparateTargetExecute();
  void ActionViewModeCrExecute();
  void ActionViewModeLfExecute();
  void ActionViewHexExecute();
  void ActionViewDecExecute();
  void ActionViewAsciiExecute();
  void ActionViewKanjiExecute();
  void ActionViewKanjiBinExecute();
  void ActionViewIdleExecute();
  void ActionViewTimeExecute();
  void ActionViewLineStateExecute();
  void ActionViewSettingExecute();
  void ActionPrintExecute();
  void ActionPrintPreviewExecute();
  void ActionPreviewZoomUpExecute();
  void ActionPreviewZoomDownExecute();
  void ActionPrintSettingExecute();
  void OpenLogFile(const std::string& fileName);
  // True when no file of that name exists, or when the user agrees to overwrite it.
  [[nodiscard]] bool ConfirmOverwrite(const std::string& fileName);
  // Writes the whole capture to the file; raises when not every word could be written.
  void SaveCapture(const std::string& fileName);
  void UpdatePreview();
  // The window went to another screen.
  void FormScreenChanged();

  // Find and go-to-line commands: the report of a search and the move to its hit.
  void ShowFindResult(bool Found);

  [[nodiscard]] const std::string& PathLog() const { return FPathLog; }
  [[nodiscard]] const std::string& PathLong() const { return FPathLong; }
  [[nodiscard]] const std::string& PathIni() const { return FPathIni; }
  [[nodiscard]] bool Japanese() const { return FJapanese; }
  [[nodiscard]] const std::string& CmdLineFile() const { return FCmdLineFile; }
  [[nodiscard]] CCommParam& CommParam() const { return *FCommParam; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  // Building the form.
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateViewArea();
  void CreateStatusBarAndDialogs();
  // Tells each status panel the texts it may show in either language, so that it fits them.
  void SetStatusPanelTexts();
  [[nodiscard]] QAction* FindAction(const char* name) const;

  // Frees the singletons in the destruction order; safe on a half-finished creation.
  void FreeSingletons();
  // Brings the active screen up to date after a page command.
  void RefreshActiveScreen();
  // The capture just read, laid out in the line view, or in the preview rendered from its first
  // page.
  void ShowOpenedCapture();

  // Seams where the subsystems built elsewhere join the main window (uMainSeams.cpp). Each does
  // nothing while its subsystem is absent; the view operations do nothing while no view manager
  // exists.
  void CreateHistory();
  void SaveHistory(const std::string& fileName);
  void FreeHistory();
  [[nodiscard]] std::string HistoryItem(int index) const;
  void CreateCommParam();
  void SaveCommParam(const std::string& fileName);
  void FreeCommParam();
  void CreateCaptureObjects();
  void DestroyBoxLink();
  void FreeSinks();
  [[nodiscard]] bool IsCaptureActive() const;
  void CreateLineList();
  void FreeLineList();
  [[nodiscard]] int LineCount() const;
  void CreateDrawParameter();
  void FreeDrawParameter();
  void CreateFinder();
  void FreeFinder();
  // The searcher is a word search without byte values, as from start-up to the first one.
  [[nodiscard]] bool IsEmptyFinder() const;
  void ClearRingView();
  void FreeRingObjects();
  // Empties the ring view's rows and sizes it anew while it exists.
  void ResetRingView();
  void CreateDrawingManager();
  void FreeDrawingManager();
  void RestoreWindowPlacement();
  void SaveWindowPlacement();
  void SetDialogTexts();
  void FollowLongLog();
  void ViewDraw();
  void ViewPaintRingView();
  void ViewInvalidateRect(const QRect& clip);
  void ViewSetupView(int width, int height);
  void ViewInvalidateView();
  void ViewScrollUpTo(int line);
  void ViewScrollDownTo(int line);
  void ViewScrollTo(int line);
  void ViewScrollToLastPage();
  void ViewScrollBackFromPastEnd();
  void ViewPrevPage();
  void ViewNextPage();
  void ViewSetAutoScroll(bool on);

  std::string FPathLog;
  std::string FPathLong;
  std::string FPathIni;
  bool FJapanese = false;
  std::string FCmdLineFile;

  std::unique_ptr<CCommParam> FCommParam;
  std::unique_ptr<CHistory> FHistory;

  // The owners of the singletons; the globals point into them while they exist.
  std::unique_ptr<CGlobalVars> FGlobalVars;
  std::unique_ptr<CLogAnalyzer> FLogAnalyzer;
  std::unique_ptr<CLogAnalyzerLong> FLogAnalyzerLong;
  std::unique_ptr<CUSBPort> FUSBPort;
  std::unique_ptr<CVMemory> FVMemory;
  std::unique_ptr<CLineItemAnaHolder> FLineItemAnaHolder;
  std::unique_ptr<CDrawParameter> FDrawParameter;
  std::unique_ptr<platform::ScrollBar> FScrollBar1;
  std::unique_ptr<CDrawingManager> FDrawingManager;

  // Waits nest; only the outermost one changes the cursor.
  int FWaitDepth = 0;
  bool FShown = false;
  bool FDestroyed = false;
  bool FHookInstalled = false;
};

extern TfrmMain* frmMain;
