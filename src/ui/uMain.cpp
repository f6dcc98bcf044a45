// The main window's life cycle, its settings files, the message hook and the text table.
#include "ui/uMain.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uLogAnalyzerLong.h"
#include "capture/uFileNames.h"
#include "capture/uStrLib.h"
#include "capture/uVMemory.h"
#include "drawing/uDrawParameter.h"
#include "link/uCommParam.h"
#include "link/uDeviceIndex.h"
#include "link/uUsbPort.h"
#include "platform/draw/Bitmap.h"
#include "platform/files/IniFile.h"
#include "platform/system/ErrorNotify.h"
#include "platform/system/ErrorNotifyEvent.h"
#include "platform/system/Process.h"
#include "platform/system/Timer.h"
#include "platform/text/Language.h"
#include "platform/text/QtText.h"
#include "platform/text/ShortCut.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ScrollBar.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/uHistory.h"
#include "ui/uMainTexts.h"
#include "ui/uMainWait.h"
#include "views/uDrawingManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <array>
#include <cstdio>
#include <utility>

namespace uMain {

std::string GetTempVMemoryFileName() {
  return uStrLib::GetAppPath() + std::to_string(gDeviceIndex) + "tmp.vm";
}

std::string GetHelpFileName() {
  return uStrLib::GetAppPath() + "help/mon_help.html";
}

}  // namespace uMain

namespace {

constexpr const char* kSectionMain = "Main";
constexpr const char* kSectionShortCutKeys = "ShortCutKeys";

struct TShortCutKey {
  const char* Key;
  QAction* TfrmMain::*Action;
};

// The commands that the shortcut file may give a key, in the order they are applied.
const std::array<TShortCutKey, 38> kShortCutKeys{{
    {"New", &TfrmMain::ActionNew},
    {"Open", &TfrmMain::ActionOpen},
    {"Save", &TfrmMain::ActionSave},
    {"SaveAs", &TfrmMain::ActionSaveAs},
    {"LoadOptions", &TfrmMain::ActionLoadOptions},
    {"SaveOptions", &TfrmMain::ActionSaveOptions},
    {"Exit", &TfrmMain::ActionExit},
    {"Start", &TfrmMain::ActionStart},
    {"Stop", &TfrmMain::ActionStop},
    {"Ring", &TfrmMain::ActionRing},
    {"ModeLong", &TfrmMain::ActionModeLong},
    {"Help", &TfrmMain::ActionHelp},
    {"About", &TfrmMain::ActionAbout},
    {"Find", &TfrmMain::ActionFind},
    {"FindPrev", &TfrmMain::ActionFindPrev},
    {"FindNext", &TfrmMain::ActionFindNext},
    {"Jump", &TfrmMain::ActionJump},
    {"CommSetting", &TfrmMain::ActionCommSetting},
    {"ViewModeHeap", &TfrmMain::ActionViewModeHeap},
    {"ViewModeSeparateTarget", &TfrmMain::ActionViewModeSeparateTarget},
    {"ViewModeCR", &TfrmMain::ActionViewModeCr},
    {"ViewModeLF", &TfrmMain::ActionViewModeLf},
    {"ViewHex", &TfrmMain::ActionViewHex},
    {"ViewDec", &TfrmMain::ActionViewDec},
    {"ViewAscii", &TfrmMain::ActionViewAscii},
    {"ViewKanji", &TfrmMain::ActionViewKanji},
    {"ViewKanjiBin", &TfrmMain::ActionViewKanjiBin},
    {"ViewIdle", &TfrmMain::ActionViewIdle},
    {"ViewTime", &TfrmMain::ActionViewTime},
    {"ViewLineState", &TfrmMain::ActionViewLineState},
    {"AutoScroll", &TfrmMain::ActionAutoScroll},
    {"ViewSetting", &TfrmMain::ActionViewSetting},
    {"Print", &TfrmMain::ActionPrint},
    {"PrintPreview", &TfrmMain::ActionPrintPreview},
    {"PrintPreviewEnd", &TfrmMain::ActionPrintPreviewEnd},
    {"PreviewZoomUp", &TfrmMain::ActionPreviewZoomUp},
    {"PreviewZoomDown", &TfrmMain::ActionPreviewZoomDown},
    {"PrintSetting", &TfrmMain::ActionPrintSetting},
}};

using platform::Q;

}  // namespace

TfrmMain::~TfrmMain() {
  FormDestroy();
}

void TfrmMain::FormCreate() {
  const std::string iniFile = uMain::GetIniFileName();
  LoadMainSettings(iniFile);
  FGlobalVars = std::make_unique<CGlobalVars>();
  gGlobalVars = FGlobalVars.get();
  gGlobalVars->Load(iniFile);
  UpdateViewActions();
  SetFileTitle("");
  CreateHistory();
  if (gGlobalVars->NoPrinter) {
    ActionPrintPreview->setEnabled(false);
    ActionPrintSetting->setEnabled(false);
  }
  CreateCommParam();
  CreateCaptureObjects();
  UpdateStatusActive();
  FVMemory = std::make_unique<CVMemory>(uMain::GetTempVMemoryFileName());
  gVMemory = FVMemory.get();
  CreateLineList();
  CreateDrawParameter();
  CreateFinder();
  const std::vector<std::string>& args = platform::CommandLineArguments();
  FCmdLineFile = args.empty() ? std::string() : args.front();
  ClearRingView();
  FJapanese = platform::IsDefaultLanguageJapanese();
  qApp->installEventFilter(this);
  platform::InstallErrorNotifyPosting();
  FHookInstalled = true;
}

void TfrmMain::FormShow() {
  SetLanguageTexts();
  UpdateStatusViewStyle();
  UpdateStatusActive();
  LoadShortCutKeys(uMain::GetKeyIniFileName());
  CreateDrawingManager();
  RestoreWindowPlacement();
  // The first tab stop has the focus when the window first appears.
  ScrollBar1->setFocus();
  Timer1->SetEnabled(true);
  if (FCmdLineFile.empty())
    return;
  if (!QFileInfo(Q(FCmdLineFile)).isFile()) {
    setWindowTitle(Q(FCmdLineFile + ":" + MsgFileNotFound));
    return;
  }
  // The name is emptied and the hourglass taken away also when opening raises.
  const std::string fileName = std::exchange(FCmdLineFile, std::string());
  const TWaitScope wait(*this);
  OpenLogFile(fileName);
}

bool TfrmMain::FormCloseQuery() {
  QMessageBox box(QMessageBox::Question, Q(AppName), Q(MsgExitConfirm),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  return box.exec() == QMessageBox::Ok;
}

void TfrmMain::FormDestroy() {
  if (FDestroyed)
    return;
  FDestroyed = true;
  if (FHookInstalled) {
    platform::RemoveErrorNotifyPosting();
    qApp->removeEventFilter(this);
    FHookInstalled = false;
  }
  Timer1->SetEnabled(false);

  // The capture thread ends here, before anything it uses is written or freed.
  DestroyBoxLink();

  // Each section is written even when an earlier one failed; the first failure is shown once
  // everything is freed, so a full disk loses no more than it must.
  const std::string iniFile = uMain::GetIniFileName();
  std::string writeError;
  const auto write = [&writeError](const auto& section) {
    try {
      section();
    } catch (const std::exception& e) {
      if (writeError.empty())
        writeError = e.what();
    }
  };
  write([&] { SaveMainSettings(iniFile); });
  write([&] { gGlobalVars->Save(iniFile); });
  write([&] { SaveCommParam(iniFile); });
  write([&] { SaveHistory(iniFile); });

  FreeSingletons();
  write([&] { SaveWindowPlacement(); });
  std::remove(uMain::GetTempVMemoryFileName().c_str());
  std::remove(uMain::GetTempBitmapFileName().c_str());
  if (!writeError.empty()) {
    // The window's paint and resize handlers use the singletons freed above; hidden, it gets
    // none of those events while the box is open.
    hide();
    platform::ShowErrorBox(writeError);
  }
}

void TfrmMain::FreeSingletons() {
  FreeRingObjects();
  FreeCommParam();
  FreeLineList();
  FreeFinder();
  FreeDrawParameter();
  FreeDrawingManager();
  gVMemory = nullptr;
  FVMemory.reset();
  gGlobalVars = nullptr;
  FGlobalVars.reset();
  FreeHistory();
  FreeSinks();
}

void TfrmMain::LoadMainSettings(const std::string& fileName) {
  const std::string appPath = uStrLib::GetAppPath();
  {
    const platform::IniFile ini(fileName);
    FPathLog = ini.ReadString(kSectionMain, "PathLog", appPath);
    FPathLong = ini.ReadString(kSectionMain, "PathLong", appPath);
    FPathIni = ini.ReadString(kSectionMain, "PathIni", appPath);
    ActionViewStayOnTop->setChecked(ini.ReadBool(kSectionMain, "StayOnTop", false));
    // Stored as a signed integer; intervals of 2^31 ms and more come back negative.
    Timer1->SetInterval(
        static_cast<std::uint32_t>(ini.ReadInteger(kSectionMain, "RefreshRate", 1000)));
  }
  ApplyStayOnTop();
}

void TfrmMain::SaveMainSettings(const std::string& fileName) {
  platform::IniFile ini(fileName);
  ini.WriteString(kSectionMain, "PathLog", FPathLog);
  ini.WriteString(kSectionMain, "PathLong", FPathLong);
  ini.WriteString(kSectionMain, "PathIni", FPathIni);
  ini.WriteBool(kSectionMain, "StayOnTop", ActionViewStayOnTop->isChecked());
  ini.WriteInteger(kSectionMain, "RefreshRate", static_cast<int>(Timer1->Interval()));
}

void TfrmMain::LoadShortCutKeys(const std::string& fileName) {
  const platform::IniFile ini(fileName);
  for (const TShortCutKey& row : kShortCutKeys)
    (this->*row.Action)->setShortcut(ReadShortCut(ini, row.Key));
}

QKeySequence TfrmMain::ReadShortCut(const platform::IniFile& ini, const std::string& key) {
  return platform::TextToShortCut(ini.ReadString(kSectionShortCutKeys, key, ""));
}

bool TfrmMain::AppMessage(QEvent* message) {
  if (message->type() != platform::ErrorNotifyEvent::EventType())
    return false;
  if (static_cast<platform::ErrorNotifyEvent*>(message)->Number() ==
      platform::kErrorPageFileWrite) {
    QMessageBox box(QMessageBox::NoIcon, Q(platform::ApplicationTitle()), Q(MsgE009),
                    QMessageBox::Ok, this);
    box.exec();
  }
  return true;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp)
    return AppMessage(event);
  if (event->type() == QEvent::Wheel) {
    // Every wheel turn over the window comes to the window first, as the form's wheel event;
    // the scroll box's own wheel scrolling would move the view a second time.
    const auto* widget = qobject_cast<QWidget*>(watched);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (widget != nullptr && widget->window() == this && wheel->angleDelta().y() != 0) {
      const int delta = wheel->angleDelta().y();
      platform::RunGuarded([this, delta] { FormMouseWheel(delta); }, this);
      return true;
    }
    return false;
  }
  if (watched == ScrollBar1 && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    platform::RunGuarded([this, key] { ScrollBar1KeyUp(key); }, this);
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showEvent(QShowEvent* event) {
  // Runs before the window becomes visible, so the first frame already shows the chosen
  // language.
  if (!FShown) {
    FShown = true;
    platform::RunGuarded([this] { FormShow(); }, this);
    // The window's first appearance is a change of its size too: the toolkit sent the resize
    // events of the first layout before the view manager existed, and a restored placement
    // that keeps the size sends none.
    platform::RunGuarded([this] { FormResize(); }, this);
    // The line view and the ring view notice a new pixel ratio when they paint; the preview's
    // picture is a label's and is told.
    if (QWindow* window = windowHandle()) {
      connect(window, &QWindow::screenChanged, this,
              [this] { platform::RunGuarded([this] { FormScreenChanged(); }, this); });
    }
  }
  QMainWindow::showEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  platform::RunGuarded([this] { FormResize(); }, this);
}

void TfrmMain::keyReleaseEvent(QKeyEvent* event) {
  // The form's own key event: only while no control of the window has the focus.
  QWidget* focus = focusWidget();
  // A hidden control keeps the focus it had, yet no key can be meant for it.
  if (focus == nullptr || focus == this || !focus->isVisible()) {
    const int key = event->key();
    platform::RunGuarded([this, key] { FormKeyUp(key); }, this);
    return;
  }
  QMainWindow::keyReleaseEvent(event);
}

void TfrmMain::changeEvent(QEvent* event) {
  // Runs before the toolkit gives the focus back to the window's focus widget.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    GiveKeysToView();
  QMainWindow::changeEvent(event);
}

std::string TfrmMain::SelectLanguageText(const std::string& japanese,
                                         const std::string& english) const {
  return FJapanese ? japanese : english;
}

std::string TfrmMain::StripAccelerator(const std::string& caption) {
  // UTF-8 continuation bytes are never "(" or "&", so Japanese captions need no care.
  std::string result = caption;
  if (const std::size_t pos = result.find("(&"); pos != std::string::npos)
    return result.erase(pos, 4);
  if (const std::size_t pos = result.find('&'); pos != std::string::npos)
    return result.erase(pos, 1);
  return result;
}

void TfrmMain::SetLanguageTexts() {
  uAppConst::AssignTexts(FJapanese);

  std::string version = uMainTexts::kVersion;
  if (dlgAbout != nullptr)
    dlgAbout->LabelAppVersion->setText(Q(version));
  const std::string box = std::to_string(gDeviceIndex + 1);
  std::string applicationTitle = AppName;
  if (gDeviceIndex >= 1) {
    version += SelectLanguageText(uMainTexts::kBoxNumber.Japanese, uMainTexts::kBoxNumber.English) +
               box + "]";
    applicationTitle = AppName + " No." + box;
  }
  platform::SetApplicationTitle(applicationTitle);
  setWindowTitle(Q(AppName + " " + version));
  platform::SetPictureErrorText(SelectLanguageText(uMainTexts::kNoPictureMemory.Japanese,
                                                   uMainTexts::kNoPictureMemory.English));

  SetDialogTexts();

  for (const uMainTexts::TTextRow& row : uMainTexts::CommandCaptions())
    FindAction(row.Target)->setText(Q(SelectLanguageText(row.Japanese, row.English)));
  // All captions first, then the hints made from them.
  for (const uMainTexts::TTextRow& row : uMainTexts::CommandCaptions()) {
    QAction* action = FindAction(row.Target);
    action->setToolTip(Q(StripAccelerator(action->text().toStdString())));
  }
  for (const uMainTexts::TTextRow& row : uMainTexts::MenuCaptions()) {
    findChild<QMenu*>(row.Target)->setTitle(Q(SelectLanguageText(row.Japanese, row.English)));
  }
}
