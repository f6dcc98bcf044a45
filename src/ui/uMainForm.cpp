// Building the main window's form: components, action list, menus and tool bars.
#include "ui/uMain.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uLogAnalyzerLong.h"
#include "capture/uVMemory.h"
#include "drawing/uDrawParameter.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "platform/draw/Fonts.h"
#include "platform/system/Timer.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StatusBar.h"
#include "platform/window/DialogOwner.h"
#include "platform/window/DropDst.h"
#include "settings/uGlobalVars.h"
#include "ui/uCommandIcons.h"
#include "ui/uHistory.h"
#include "ui/uMainTexts.h"
#include "views/uDrawingManager.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <array>
#include <string_view>

namespace {

// Field points at the TfrmMain member that CreateActions fills with the new action. Name becomes
// its object name and the key for its caption, icon and check mark. Execute is the member function
// a trigger calls.
struct TActionDef {
  QAction* TfrmMain::*Field;
  const char* Name;
  void (TfrmMain::*Execute)();
};

// The action list in its order, with each command's handler.
const std::array<TActionDef, 46> kActionList{{
    {&TfrmMain::ActionNew, "ActionNew", &TfrmMain::ActionNewExecute},
    {&TfrmMain::ActionOpen, "ActionOpen", &TfrmMain::ActionOpenExecute},
    {&TfrmMain::ActionSave, "ActionSave", &TfrmMain::ActionSaveExecute},
    {&TfrmMain::ActionSaveAs, "ActionSaveAs", &TfrmMain::ActionSaveAsExecute},
    {&TfrmMain::ActionExport, "ActionExport", &TfrmMain::ActionExportExecute},
    {&TfrmMain::ActionLoadOptions, "ActionLoadOptions", &TfrmMain::ActionLoadOptionsExecute},
    {&TfrmMain::ActionSaveOptions, "ActionSaveOptions", &TfrmMain::ActionSaveOptionsExecute},
    {&TfrmMain::ActionExit, "ActionExit", &TfrmMain::ActionExitExecute},
    {&TfrmMain::ActionStart, "ActionStart", &TfrmMain::ActionStartExecute},
    {&TfrmMain::ActionStop, "ActionStop", &TfrmMain::ActionStopExecute},
    {&TfrmMain::ActionLongStart, "ActionLongStart", &TfrmMain::ActionLongStartExecute},
    {&TfrmMain::ActionLongStop, "ActionLongStop", &TfrmMain::ActionLongStopExecute},
    {&TfrmMain::ActionRing, "ActionRing", &TfrmMain::ActionRingExecute},
    {&TfrmMain::ActionModeLong, "ActionModeLong", &TfrmMain::ActionModeLongExecute},
    {&TfrmMain::ActionCommSetting, "ActionCommSetting", &TfrmMain::ActionCommSettingExecute},
    {&TfrmMain::ActionHelp, "ActionHelp", &TfrmMain::ActionHelpExecute},
    {&TfrmMain::ActionAbout, "ActionAbout", &TfrmMain::ActionAboutExecute},
    {&TfrmMain::ActionFind, "ActionFind", &TfrmMain::ActionFindExecute},
    {&TfrmMain::ActionFindPrev, "ActionFindPrev", &TfrmMain::ActionFindPrevExecute},
    {&TfrmMain::ActionFindNext, "ActionFindNext", &TfrmMain::ActionFindNextExecute},
    {&TfrmMain::ActionJump, "ActionJump", &TfrmMain::ActionJumpExecute},
    {&TfrmMain::ActionPagePrev, "ActionPagePrev", &TfrmMain::ActionPagePrevExecute},
    {&TfrmMain::ActionPageNext, "ActionPageNext", &TfrmMain::ActionPageNextExecute},
    {&TfrmMain::ActionPage1st, "ActionPage1st", &TfrmMain::ActionPage1stExecute},
    {&TfrmMain::ActionPageLast, "ActionPageLast", &TfrmMain::ActionPageLastExecute},
    {&TfrmMain::ActionViewModeHeap, "ActionViewModeHeap", &TfrmMain::ActionViewModeHeapExecute},
    {&TfrmMain::ActionViewModeSeparateTarget, "ActionViewModeSeparateTarget",
     &TfrmMain::ActionViewModeSeparateTargetExecute},
    {&TfrmMain::ActionViewModeCr, "ActionViewModeCr", &TfrmMain::ActionViewModeCrExecute},
    {&TfrmMain::ActionViewModeLf, "ActionViewModeLf", &TfrmMain::ActionViewModeLfExecute},
    {&TfrmMain::ActionViewHex, "ActionViewHex", &TfrmMain::ActionViewHexExecute},
    {&TfrmMain::ActionViewDec, "ActionViewDec", &TfrmMain::ActionViewDecExecute},
    {&TfrmMain::ActionViewAscii, "ActionViewAscii", &TfrmMain::ActionViewAsciiExecute},
    {&TfrmMain::ActionViewKanji, "ActionViewKanji", &TfrmMain::ActionViewKanjiExecute},
    {&TfrmMain::ActionViewKanjiBin, "ActionViewKanjiBin", &TfrmMain::ActionViewKanjiBinExecute},
    {&TfrmMain::ActionViewIdle, "ActionViewIdle", &TfrmMain::ActionViewIdleExecute},
    {&TfrmMain::ActionViewTime, "ActionViewTime", &TfrmMain::ActionViewTimeExecute},
    {&TfrmMain::ActionViewLineState, "ActionViewLineState", &TfrmMain::ActionViewLineStateExecute},
    {&TfrmMain::ActionAutoScroll, "ActionAutoScroll", &TfrmMain::ActionAutoScrollExecute},
    {&TfrmMain::ActionViewStayOnTop, "ActionViewStayOnTop", &TfrmMain::ActionViewStayOnTopExecute},
    {&TfrmMain::ActionViewSetting, "ActionViewSetting", &TfrmMain::ActionViewSettingExecute},
    {&TfrmMain::ActionPrint, "ActionPrint", &TfrmMain::ActionPrintExecute},
    {&TfrmMain::ActionPrintPreview, "ActionPrintPreview", &TfrmMain::ActionPrintPreviewExecute},
    {&TfrmMain::ActionPrintPreviewEnd, "ActionPrintPreviewEnd",
     &TfrmMain::ActionPrintPreviewExecute},
    {&TfrmMain::ActionPreviewZoomUp, "ActionPreviewZoomUp", &TfrmMain::ActionPreviewZoomUpExecute},
    {&TfrmMain::ActionPreviewZoomDown, "ActionPreviewZoomDown",
     &TfrmMain::ActionPreviewZoomDownExecute},
    {&TfrmMain::ActionPrintSetting, "ActionPrintSetting", &TfrmMain::ActionPrintSettingExecute},
}};

// The commands that carry a check mark.
constexpr std::array<std::string_view, 15> kCheckable{
    "ActionViewModeHeap", "ActionViewModeSeparateTarget",
    "ActionViewModeCr",   "ActionViewModeLf",
    "ActionViewHex",      "ActionViewDec",
    "ActionViewAscii",    "ActionViewKanji",
    "ActionViewKanjiBin", "ActionViewIdle",
    "ActionViewTime",     "ActionViewLineState",
    "ActionAutoScroll",   "ActionViewStayOnTop",
    "ActionRing",
};

// A linear search of kCheckable. A name missing from it, such as ActionStart, gives an action
// without a check mark.
bool IsCheckable(std::string_view name) {
  for (std::string_view c : kCheckable) {
    if (c == name)
      return true;
  }
  return false;
}

// The form texts of the two commands that no menu shows; the text table leaves them alone.
const char* FormCaption(std::string_view name) {
  // CommandCaptions is searched first by Target, and only its Japanese column is taken, as the
  // caption the form starts with. ActionLongStart gets its own text, and any other name not in the
  // table ends at the last return.
  for (const uMainTexts::TTextRow& row : uMainTexts::CommandCaptions()) {
    if (name == row.Target)
      return row.Japanese;
  }
  if (name == "ActionLongStart")
    return "長時間モニタ開始";
  return "長時間モニタ停止";
}

const char* FormMenuCaption(std::string_view name) {
  // Menu titles come only from MenuCaptions. A menu whose name is missing there starts with an
  // empty title.
  for (const uMainTexts::TTextRow& row : uMainTexts::MenuCaptions()) {
    if (name == row.Target)
      return row.Japanese;
  }
  return "";
}

}  // namespace

// Starts as null; the constructor below does not set it.
TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setWindowTitle(QStringLiteral("Pelidrom"));
  setFont(platform::FormFont());
  QToolTip::setFont(platform::FormFont());
  // The order matters: CreateActions fills the Action members that CreateMenus and CreateToolBars
  // then add to menus and bars.
  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateViewArea();
  CreateStatusBarAndDialogs();
  // Each tick of the timer runs Timer1Timer inside RunGuarded with the form.
  Timer1 = new platform::Timer(this);
  Timer1->setObjectName("Timer1");
  Timer1->OnTimer = [this] { platform::RunGuarded([this] { Timer1Timer(); }, this); };

  // Client area 800 x 427 below the menu bar, at the top-left corner of the screen.
  resize(800, 427 + menuBar()->sizeHint().height());
  // Without a primary screen, the window keeps the position Qt gives it.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().topLeft());

  // Form set-up runs last, once every widget, dialog and the timer exist. Should it throw,
  // FreeSingletons runs before the exception leaves the constructor.
  try {
    FormCreate();
  } catch (...) {
    FreeSingletons();
    throw;
  }
}

void TfrmMain::CreateActions() {
  // One QAction is made per row, parented to the form. The row's Field member receives it, and
  // ActionList1 keeps the table order for FindAction.
  for (const TActionDef& def : kActionList) {
    auto* action = new QAction(QString::fromUtf8(FormCaption(def.Name)), this);
    action->setObjectName(def.Name);
    action->setIcon(uCommandIcons::CommandIcon(def.Name));
    const bool checkable = IsCheckable(def.Name);
    action->setCheckable(checkable);
    this->*def.Field = action;
    ActionList1.push_back(action);
    const auto execute = def.Execute;
    // Qt flips a checkable action's state before it emits triggered. Flipping it back here leaves
    // the mark as it was, and only then does the command's handler run. ActionPrintPreviewEnd
    // shares the handler of ActionPrintPreview.
    connect(action, &QAction::triggered, this, [this, action, checkable, execute] {
      // Check marks change only where the commands set them, never by the trigger itself.
      if (checkable)
        action->setChecked(!action->isChecked());
      platform::RunGuarded([this, execute] { (this->*execute)(); }, this);
    });
  }
  // States in the form; a command's menu item and tool button share them.
  ActionStop->setEnabled(false);
  // Auto-scroll starts checked.
  ActionAutoScroll->setChecked(true);
  // These four commands start hidden. Their menu items and tool buttons hide with them, and
  // BitBtn1 follows ActionPrintPreviewEnd through followCommand.
  ActionPrint->setVisible(false);
  ActionPrintPreviewEnd->setVisible(false);
  ActionPreviewZoomUp->setVisible(false);
  ActionPreviewZoomDown->setVisible(false);
}

// A linear search of ActionList1 by the object names set from kActionList. A name no command has
// gives null.
QAction* TfrmMain::FindAction(const char* name) const {
  for (QAction* action : ActionList1) {
    if (action->objectName() == QLatin1String(name))
      return action;
  }
  return nullptr;
}

void TfrmMain::CreateMenus() {
  QMenuBar* bar = new platform::MenuBar(this);
  setMenuBar(bar);
  bar->setObjectName("MainMenu1");
  // The menu is passed by reference, so the lambda stores the new menu in the member it names. The
  // caption comes from FormMenuCaption.
  const auto addMenu = [&](QMenu*& menu, QWidget* parent, const char* name) {
    menu = new QMenu(QString::fromUtf8(FormMenuCaption(name)), parent);
    menu->setObjectName(name);
    // Popups are windows of their own and would not take the form's font otherwise.
    menu->setAttribute(Qt::WA_WindowPropagation);
    menu->setFont(font());
  };

  addMenu(MenuFile, this, "MenuFile");
  MenuFile->addAction(ActionNew);
  MenuFile->addAction(ActionOpen);
  MenuFile->addSeparator();
  MenuFile->addAction(ActionSave);
  MenuFile->addAction(ActionSaveAs);
  MenuFile->addAction(ActionExport);
  MenuFile->addSeparator();
  MenuFile->addAction(ActionPrint);
  MenuFile->addAction(ActionPrintPreview);
  MenuFile->addAction(ActionPrintPreviewEnd);
  MenuFile->addAction(ActionPreviewZoomUp);
  MenuFile->addAction(ActionPreviewZoomDown);
  MenuFile->addAction(ActionPrintSetting);
  MenuFile->addSeparator();
  // The settings submenu is parented to MenuFile and added to it as a submenu.
  addMenu(miSettings, MenuFile, "miSettings");
  miSettings->addAction(ActionLoadOptions);
  miSettings->addAction(ActionSaveOptions);
  MenuFile->addMenu(miSettings);
  MenuFile->addSeparator();
  MenuFile->addAction(ActionExit);
  // The separator and the five items after it start hidden. CreateHistory passes these five items
  // to the history object.
  mnHistorySeparator = MenuFile->addSeparator();
  mnHistorySeparator->setObjectName("mnHistorySeparator");
  mnHistorySeparator->setVisible(false);
  QAction** history[] = {&mnHistory0, &mnHistory1, &mnHistory2, &mnHistory3, &mnHistory4};
  // Each item's data holds its index from 0 to 4. All five call mnHistory0Click with the item
  // itself, so one handler serves every entry.
  for (int tag = 0; tag < 5; ++tag) {
    QAction* item = MenuFile->addAction(QString());
    item->setObjectName(QStringLiteral("mnHistory%1").arg(tag));
    item->setData(tag);
    item->setVisible(false);
    connect(item, &QAction::triggered, this,
            [this, item] { platform::RunGuarded([this, item] { mnHistory0Click(item); }, this); });
    *history[tag] = item;
  }
  bar->addMenu(MenuFile);

  addMenu(MenuFind, this, "MenuFind");
  MenuFind->addAction(ActionFind);
  MenuFind->addAction(ActionFindPrev);
  MenuFind->addAction(ActionFindNext);
  MenuFind->addSeparator();
  MenuFind->addAction(ActionJump);
  MenuFind->addSeparator();
  MenuFind->addAction(ActionPage1st);
  MenuFind->addAction(ActionPagePrev);
  MenuFind->addAction(ActionPageNext);
  MenuFind->addAction(ActionPageLast);
  bar->addMenu(MenuFind);

  addMenu(MenuView, this, "MenuView");
  MenuView->addAction(ActionViewModeHeap);
  MenuView->addAction(ActionViewModeSeparateTarget);
  MenuView->addAction(ActionViewModeCr);
  MenuView->addAction(ActionViewModeLf);
  // The separator between the line-mode group and the number-format group is added hidden.
  MenuView->addSeparator()->setVisible(false);
  MenuView->addAction(ActionViewDec);
  MenuView->addAction(ActionViewHex);
  MenuView->addAction(ActionViewAscii);
  MenuView->addAction(ActionViewKanji);
  MenuView->addAction(ActionViewKanjiBin);
  MenuView->addSeparator();
  MenuView->addAction(ActionViewIdle);
  MenuView->addAction(ActionViewTime);
  MenuView->addAction(ActionViewLineState);
  MenuView->addSeparator();
  MenuView->addAction(ActionAutoScroll);
  MenuView->addAction(ActionViewStayOnTop);
  MenuView->addSeparator();
  MenuView->addAction(ActionViewSetting);
  bar->addMenu(MenuView);

  addMenu(MenuMonitor, this, "MenuMonitor");
  MenuMonitor->addAction(ActionStart);
  MenuMonitor->addAction(ActionStop);
  MenuMonitor->addSeparator();
  MenuMonitor->addAction(ActionRing);
  MenuMonitor->addAction(ActionModeLong);
  MenuMonitor->addSeparator();
  MenuMonitor->addAction(ActionCommSetting);
  bar->addMenu(MenuMonitor);

  addMenu(MenuHelp, this, "MenuHelp");
  MenuHelp->addAction(ActionHelp);
  MenuHelp->addSeparator();
  MenuHelp->addAction(ActionAbout);
  bar->addMenu(MenuHelp);
}

void TfrmMain::CreateToolBars() {
  // Every bar is fixed in place, 29 pixels high, and shows only 16 by 16 icons.
  const auto makeBar = [this](const char* name) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(29);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
  };

  ToolBar1 = makeBar("ToolBar1");
  for (QAction* a : {ActionNew, ActionOpen, ActionSave, ActionSaveAs})
    ToolBar1->addAction(a);
  ToolBar1->addSeparator();
  ToolBar1->addAction(ActionPrintPreview);
  ToolBar1->addSeparator();
  for (QAction* a : {ActionFind, ActionFindPrev, ActionFindNext})
    ToolBar1->addAction(a);
  ToolBar1->addSeparator();
  for (QAction* a :
       {ActionViewModeHeap, ActionViewModeSeparateTarget, ActionViewModeCr, ActionViewModeLf})
    ToolBar1->addAction(a);
  ToolBar1->addSeparator();
  for (QAction* a : {ActionViewDec, ActionViewHex, ActionViewAscii, ActionViewKanji,
                     ActionViewKanjiBin, ActionViewSetting})
    ToolBar1->addAction(a);
  ToolBar1->addSeparator();
  for (QAction* a : {ActionViewIdle, ActionViewTime, ActionViewLineState})
    ToolBar1->addAction(a);
  ToolBar1->addSeparator();
  ToolBar1->addAction(ActionCommSetting);
  ToolBar1->addSeparator();
  ToolBar1->addAction(ActionStart);
  ToolBar1->addAction(ActionStop);
  // The break puts ToolBar2 on a row of its own below ToolBar1.
  addToolBar(Qt::TopToolBarArea, ToolBar1);
  addToolBarBreak(Qt::TopToolBarArea);

  ToolBar2 = makeBar("ToolBar2");
  ToolBar2->addAction(ActionPrint);
  ToolBar2->addAction(ActionPrintSetting);
  ToolBar2->addSeparator();
  ToolBar2->addAction(ActionPreviewZoomDown);
  // The zoom field is read-only and takes no focus, so it only displays the zoom; it starts at
  // 100.
  edZoom = new QLineEdit(QStringLiteral("100"), ToolBar2);
  edZoom->setObjectName("edZoom");
  edZoom->setFixedWidth(31);
  edZoom->setReadOnly(true);
  edZoom->setFocusPolicy(Qt::NoFocus);
  ToolBar2->addWidget(edZoom);
  LabelPercent = new QLabel(QStringLiteral("%"), ToolBar2);
  ToolBar2->addWidget(LabelPercent);
  ToolBar2->addAction(ActionPreviewZoomUp);
  ToolBar2->addSeparator();
  ToolBar2->addAction(ActionPage1st);
  ToolBar2->addAction(ActionPagePrev);
  // The page field is read-only and takes no focus, like edZoom.
  edPage = new QLineEdit(ToolBar2);
  edPage->setObjectName("edPage");
  edPage->setFixedWidth(56);
  edPage->setReadOnly(true);
  edPage->setFocusPolicy(Qt::NoFocus);
  ToolBar2->addWidget(edPage);
  ToolBar2->addAction(ActionPageNext);
  ToolBar2->addAction(ActionPageLast);
  ToolBar2->addSeparator();
  BitBtn1 = new QToolButton(ToolBar2);
  BitBtn1->setObjectName("BitBtn1");
  // The button takes its icon, text, enabled state and visibility from ActionPrintPreviewEnd. It
  // shows the text beside the icon at a fixed width of 156.
  BitBtn1->setDefaultAction(ActionPrintPreviewEnd);
  BitBtn1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  BitBtn1->setFixedWidth(156);
  // A button bound to a command shows and hides with it, as the tool buttons do.
  QAction* bitBtnItem = ToolBar2->addWidget(BitBtn1);
  // QAction::changed is also emitted when the action is shown or hidden, so the widget item
  // follows the command's visibility.
  const auto followCommand = [this, bitBtnItem] {
    bitBtnItem->setVisible(ActionPrintPreviewEnd->isVisible());
  };
  connect(ActionPrintPreviewEnd, &QAction::changed, this, followCommand);
  // Run once at the start so the button begins hidden, as ActionPrintPreviewEnd was hidden in
  // CreateActions.
  followCommand();
  addToolBar(Qt::TopToolBarArea, ToolBar2);
  // The preview bar starts hidden.
  ToolBar2->setVisible(false);
}

void TfrmMain::CreateViewArea() {
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setWidgetResizable(true);
  // Keys belong to the window in the preview, as the scroll box is no tab stop.
  ScrollBox1->setFocusPolicy(Qt::NoFocus);
  // A line or arrow step moves the scroll area by 8 pixels.
  ScrollBox1->verticalScrollBar()->setSingleStep(8);
  ScrollBox1->horizontalScrollBar()->setSingleStep(8);

  auto* host = new QWidget;
  auto* layout = new QHBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  PaintBox1 = new platform::PaintBox(host);
  PaintBox1->setObjectName("PaintBox1");
  PaintBox1->OnPaint = [this](const QRect& clip) {
    platform::RunGuarded([this, clip] { PaintBox1Paint(clip); }, this);
  };
  // The paint box also changes its size without the window (tool bars shown or hidden).
  PaintBox1->OnResize = [this](std::int32_t, std::int32_t) {
    platform::RunGuarded([this] { FormResize(); }, this);
  };
  // A stretch of 1 gives the paint box all the width the 16-pixel scroll bar does not take.
  layout->addWidget(PaintBox1, 1);
  ScrollBar1 = new QScrollBar(Qt::Vertical, host);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setFixedWidth(16);
  ScrollBar1->setPageStep(0);
  // An empty range with a page step of 0, until the view sets the real values.
  ScrollBar1->setRange(0, 0);
  // The line view's keys are the scroll bar's own: it is the window's one tab stop, and a click
  // into the line view gives it the focus too.
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  PaintBox1->setFocusPolicy(Qt::ClickFocus);
  PaintBox1->setFocusProxy(ScrollBar1);
  // Connected to actionTriggered rather than valueChanged, so a value set from code does not call
  // ScrollBar1Scroll.
  connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this](int) {
    // At this point the value is still the one before the move.
    const int pos = ScrollBar1->sliderPosition();
    platform::RunGuarded([this, pos] { ScrollBar1Scroll(pos); }, this);
  });
  layout->addWidget(ScrollBar1);
  // Outside the layout: it sits at (10, 10) with the size of its picture.
  Image1 = new QLabel(host);
  Image1->setObjectName("Image1");
  Image1->move(10, 10);
  // The picture label starts hidden.
  Image1->setVisible(false);
  ScrollBox1->setWidget(host);
  setCentralWidget(ScrollBox1);
}

void TfrmMain::CreateStatusBarAndDialogs() {
  StatusBar1 = new platform::StatusBar({300, 100, 100, 100}, this);
  StatusBar1->setObjectName("StatusBar1");
  setStatusBar(StatusBar1);
  // The panel texts are set once the status bar is installed on the window.
  SetStatusPanelTexts();
  // One open dialog and one save dialog serve every File command. ChooseFile sets the filter and
  // folder before each use.
  OpenDialog1 = new platform::FileDialog(this, QFileDialog::AcceptOpen);
  OpenDialog1->setObjectName("OpenDialog1");
  // A name that does not exist is taken too: opening it reports the missing file.
  OpenDialog1->setFileMode(QFileDialog::AnyFile);
  SaveDialog1 = new platform::FileDialog(this, QFileDialog::AcceptSave);
  SaveDialog1->setObjectName("SaveDialog1");
  // The commands ask about overwriting themselves, for the name with its forced extension.
  SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
  // The dialogs are windows of their own; over a main window that stays on top they show only
  // as its owned windows.
  platform::OwnDialogsBy(*this);
  // Drops are aimed at the form. The handler drops the sender argument and passes the files and
  // drop point to DropDst1FileDrop.
  DropDst1 = new TDropDst(this);
  DropDst1->setObjectName("DropDst1");
  DropDst1->SetTarget(THookTarget::htForm);
  DropDst1->OnFileDrop = [this](QObject*, const std::vector<std::string>& files, std::int32_t x,
                                std::int32_t y) { DropDst1FileDrop(files, x, y); };
  // Called last, after the target and the drop handler are set.
  DropDst1->Loaded();
}

// QMainWindow calls this for a right-click on the menu or tool bars. Returning null means no menu
// appears.
QMenu* TfrmMain::createPopupMenu() {
  // The tool bars are the commands' to show and hide, not the user's.
  return nullptr;
}
