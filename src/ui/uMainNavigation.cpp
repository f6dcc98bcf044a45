// The main window's refresh tick, navigation, status bar, window title, wait cursor and the
// small commands of the View and Help menus.
#include "ui/uMain.h"

#include "link/uCommParam.h"
#include "platform/text/QtText.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/StatusBar.h"
#include "platform/window/StayOnTop.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgLongLog.h"
#include "ui/uMainWait.h"

#include <QAction>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdint>

namespace {

using platform::Q;

}  // namespace

// Each tick redraws only the view the current mode shows; the preview is a still picture that
// UpdatePreview renders, so the tick leaves it alone.
void TfrmMain::Timer1Timer() {
  switch (gGlobalVars->DispMode.load()) {
    case TDispMode::Normal:
      ViewDraw();
      break;
    case TDispMode::Ring:
      ViewPaintRingView();
      break;
    case TDispMode::Print:
      break;
  }
  // The dialog is visible only while it is open, so its labels follow the long-time log only then;
  // FollowLongLog may also stop the logging when the sink reports an error.
  if (dlgLongLog != nullptr && dlgLongLog->isVisible())
    FollowLongLog();
}

void TfrmMain::PaintBox1Paint(const QRect& clip) {
  switch (gGlobalVars->DispMode.load()) {
    case TDispMode::Normal:
      // Only marks the lines; the next tick draws them.
      ViewInvalidateRect(clip);
      break;
    case TDispMode::Ring:
      // In the ring view a paint request redraws the ring at once instead of waiting for the tick.
      ViewPaintRingView();
      break;
    case TDispMode::Print:
      break;
  }
}

void TfrmMain::FormResize() {
  // The preview is laid out on the sheet, whatever the window's size; laid out for the hidden
  // paint box it would count that box's pages. Leaving the preview lays the line view out.
  if (gGlobalVars->DispMode.load() == TDispMode::Print)
    return;
  // The line view is laid out for the paint box's current pixel size.
  ViewSetupView(PaintBox1->width(), PaintBox1->height());
}

void TfrmMain::FormMouseWheel(int wheelDelta) {
  switch (gGlobalVars->DispMode.load()) {
    // The preview scrolls by the wheel's delta in pixels: a delta of 120 moves the picture up 120
    // pixels, and the scroll bar keeps the value within its range.
    case TDispMode::Print: {
      QScrollBar* bar = ScrollBox1->verticalScrollBar();
      bar->setValue(bar->value() - wheelDelta);
      break;
    }
    case TDispMode::Normal: {
      // One line per event, whatever the size of the step.
      AutoScrollOff();
      if (wheelDelta > 0) {
        // Clamped by hand so the view and the bar get the same position: at value 0 with minimum
        // 0, a step up stays at 0.
        const int p = std::max(ScrollBar1->value() - 1, ScrollBar1->minimum());
        ScrollBar1->setValue(p);
        ViewScrollUpTo(p);
      } else {
        const int p = std::min(ScrollBar1->value() + 1, ScrollBar1->maximum());
        ScrollBar1->setValue(p);
        ViewScrollDownTo(p);
      }
      ViewDraw();
      break;
    }
    case TDispMode::Ring:
      break;
  }
}

void TfrmMain::FormKeyUp(int key) {
  switch (gGlobalVars->DispMode.load()) {
    // Page keys move the picture by the scroll box's visible height, Home and End go to the top
    // and bottom, and the arrow keys move by the bars' single step.
    case TDispMode::Print: {
      QScrollBar* v = ScrollBox1->verticalScrollBar();
      QScrollBar* h = ScrollBox1->horizontalScrollBar();
      switch (key) {
        case Qt::Key_PageUp:
          v->setValue(v->value() - ScrollBox1->height());
          break;
        case Qt::Key_PageDown:
          v->setValue(v->value() + ScrollBox1->height());
          break;
        case Qt::Key_End:
          v->setValue(v->maximum());
          break;
        case Qt::Key_Home:
          v->setValue(0);
          break;
        case Qt::Key_Up:
          v->setValue(v->value() - v->singleStep());
          break;
        case Qt::Key_Down:
          v->setValue(v->value() + v->singleStep());
          break;
        case Qt::Key_Left:
          h->setValue(h->value() - h->singleStep());
          break;
        case Qt::Key_Right:
          h->setValue(h->value() + h->singleStep());
          break;
        default:
          break;
      }
      break;
    }
    case TDispMode::Normal:
      // The line view moves on key presses through the scroll bar itself; the key release only
      // ends auto-scroll.
      ScrollBar1KeyUp(key);
      break;
    case TDispMode::Ring:
      break;
  }
}

void TfrmMain::GiveKeysToView() {
  QWidget* focus = focusWidget();
  // Leaves the focus where it is while another visible widget holds it, unless that widget is a
  // menu bar holding focus without taking keys.
  if (focus != nullptr && focus != this && !platform::MenuBar::HoldsFocusWithoutKeys(focus) &&
      focus->isVisible())
    return;
  // The scroll bar is hidden in the preview and the ring view, and the form then takes the keys
  // that FormKeyUp handles.
  if (ScrollBar1->isVisible())
    ScrollBar1->setFocus(Qt::ActiveWindowFocusReason);
  else
    setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmMain::ScrollBar1Scroll(int scrollPos) {
  AutoScrollOff();
  // A position not past the bar's value scrolls up, any other scrolls down.
  if (ScrollBar1->value() >= scrollPos)
    ViewScrollUpTo(scrollPos);
  else
    ViewScrollDownTo(scrollPos);
  ViewDraw();
}

void TfrmMain::ScrollBar1KeyUp(int key) {
  // Only navigation keys end auto-scroll; any other key leaves it as it was.
  switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      AutoScrollOff();
      break;
    default:
      break;
  }
}

void TfrmMain::ActionPagePrevExecute() {
  ViewPrevPage();
  // In the preview this renders the new page again; in the ring view nothing is redrawn.
  RefreshActiveScreen();
}

void TfrmMain::ActionPageNextExecute() {
  ViewNextPage();
  RefreshActiveScreen();
}

// Both end auto-scroll, which would otherwise take the line view back to the end at the redraw.
void TfrmMain::ActionPage1stExecute() {
  AutoScrollOff();
  ViewScrollTo(0);
  RefreshActiveScreen();
}

void TfrmMain::ActionPageLastExecute() {
  AutoScrollOff();
  ViewScrollToLastPage();
  RefreshActiveScreen();
}

void TfrmMain::RefreshActiveScreen() {
  switch (gGlobalVars->DispMode.load()) {
    // The ring view is painted only by the tick and by paint requests, so nothing is drawn here
    // for it.
    case TDispMode::Normal:
      ViewDraw();
      break;
    case TDispMode::Print:
      UpdatePreview();
      break;
    case TDispMode::Ring:
      break;
  }
}

void TfrmMain::ActionAutoScrollExecute() {
  AutoScrollOn();
}

void TfrmMain::AutoScrollOn() {
  // The view's flag and the menu's check are always set together, so the check always shows the
  // view's state.
  ViewSetAutoScroll(true);
  ActionAutoScroll->setChecked(true);
}

void TfrmMain::AutoScrollOff() {
  ViewSetAutoScroll(false);
  ActionAutoScroll->setChecked(false);
}

void TfrmMain::ActionViewStayOnTopExecute() {
  // The check is the stored state: ApplyStayOnTop applies whatever it holds, also when called
  // without a toggle.
  ActionViewStayOnTop->setChecked(!ActionViewStayOnTop->isChecked());
  ApplyStayOnTop();
}

void TfrmMain::ApplyStayOnTop() {
  platform::SetStayOnTop(*this, ActionViewStayOnTop->isChecked());
}

void TfrmMain::ActionHelpExecute() {
  // The help file opens in whatever the desktop associates with its type.
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(uMain::GetHelpFileName())));
}

void TfrmMain::mnHistory0Click(QAction* sender) {
  TWaitScope wait(*this);
  // The history entry's index is stored in the action's data; the wait cursor stays up while the
  // log loads.
  OpenLogFile(HistoryItem(sender->data().toInt()));
}

void TfrmMain::DropDst1FileDrop(const std::vector<std::string>& files, int /*x*/, int /*y*/) {
  // Only the first of several dropped files is opened, and the drop position is ignored.
  if (files.empty())
    return;
  TWaitScope wait(*this);
  OpenLogFile(files.front());
}

void TfrmMain::SetStatusMessage(const std::string& text) {
  StatusBar1->SetPanelText(0, Q(text));
}

void TfrmMain::UpdateStatusViewStyle() {
  // Any style outside the four cases below shows the SJIS-and-hex text, as in UpdateViewActions.
  const std::string* text = &MsgSjisHex;
  switch (gGlobalVars->ViewStyle.load()) {
    case TViewStyle::Hex:
      text = &MsgHex;
      break;
    case TViewStyle::Dec:
      text = &MsgDec;
      break;
    case TViewStyle::Ascii:
      text = &MsgAscii;
      break;
    case TViewStyle::Kanji:
      text = &MsgSjis;
      break;
    default:
      break;
  }
  StatusBar1->SetPanelText(1, Q(*text));
}

void TfrmMain::UpdateStatusActive() {
  StatusBar1->SetPanelText(2, Q(IsCaptureActive() ? MsgActive : MsgStop));
}

void TfrmMain::SetStatusCommParam(const std::string& text) {
  StatusBar1->SetPanelText(3, Q(text));
}

void TfrmMain::SetStatusPanelTexts() {
  QStringList messages;
  QStringList styles;
  QStringList states;
  for (const bool japanese : {false, true}) {
    const auto text = [japanese](const std::string& variable) {
      // Rows are matched by the address of the message variable, not by its text; a variable with
      // no row gives an empty string.
      for (const uAppConst::TAppText& row : uAppConst::Texts()) {
        if (row.Variable == &variable)
          return std::string(japanese ? row.Japanese : row.English);
      }
      return std::string();
    };
    // The texts a search writes, but for the words searched for, which are the user's.
    messages.append(Q(text(MsgNotFound)));
    // For each search direction, both the error report and the bracketed label of the searched
    // words are added, with the words themselves left out.
    for (const std::string* direction : {&MsgFindDown, &MsgFindUp}) {
      messages.append(Q(uMain::FindErrorReport(text(*direction), text(MsgFindLabel), true, true)));
      messages.append(Q(text(*direction) + " " + text(MsgWordsLabel) + "]"));
    }
    for (const std::string* style : {&MsgHex, &MsgDec, &MsgAscii, &MsgSjis, &MsgSjisHex})
      styles.append(Q(text(*style)));
    states.append({Q(text(MsgActive)), Q(text(MsgStop))});
  }
  // The widest line parameters the dialog can set: the custom rate or the highest one.
  QStringList params;
  // Eight data bits, one stop bit and the rate 1048575, each with three parities, plain and
  // custom: six texts in all.
  CCommParam param;
  param.FByteSize = 8;
  param.FStopBits = 1;
  for (const bool custom : {false, true}) {
    param.FCustom = custom;
    param.FBaudrate = 1048575;
    for (const std::uint8_t parity : {0, 1, 2}) {
      param.FParity = parity;
      params.append(Q(param.ToText()));
    }
  }
  // Each of the four panels gets every text it may show, in English and Japanese alike.
  StatusBar1->SetPanelTexts(0, messages);
  StatusBar1->SetPanelTexts(1, styles);
  StatusBar1->SetPanelTexts(2, states);
  StatusBar1->SetPanelTexts(3, params);
}

void TfrmMain::SetFileTitle(const std::string& fileName) {
  // An empty name shows the no-title text; the name itself, even an empty one, becomes the current
  // file name.
  setWindowTitle(Q((fileName.empty() ? MsgNoTitle : fileName) + " - " + AppName));
  gCurrentFileName = fileName;
}

void TfrmMain::BeginWait() {
  // Nested waits set the cursor only at the outermost: depth 0 to 1 sets it, 1 to 2 does nothing.
  if (FWaitDepth++ == 0)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmMain::EndWait() {
  // Only the step from 1 to 0 restores the cursor; a call at depth 0 does nothing, so the depth
  // never goes below zero.
  if (FWaitDepth > 0 && --FWaitDepth == 0)
    QGuiApplication::restoreOverrideCursor();
}

void TfrmMain::UpdateViewActions() {
  // The menu checks are set from the global settings, so they match whatever changed them.
  const TViewMode mode = gGlobalVars->ViewMode.load();
  ActionViewModeHeap->setChecked(mode == TViewMode::Heap);
  ActionViewModeSeparateTarget->setChecked(mode == TViewMode::SeparateTarget);
  ActionViewModeCr->setChecked(mode == TViewMode::Cr);
  ActionViewModeLf->setChecked(mode == TViewMode::Lf);
  const TViewStyle style = gGlobalVars->ViewStyle.load();
  ActionViewHex->setChecked(style == TViewStyle::Hex);
  ActionViewDec->setChecked(style == TViewStyle::Dec);
  ActionViewAscii->setChecked(style == TViewStyle::Ascii);
  ActionViewKanji->setChecked(style == TViewStyle::Kanji);
  // The SJIS-and-hex item is checked for any style other than the four above.
  ActionViewKanjiBin->setChecked(style != TViewStyle::Hex && style != TViewStyle::Dec &&
                                 style != TViewStyle::Ascii && style != TViewStyle::Kanji);
  UpdateStatusViewStyle();
  ActionViewIdle->setChecked(gGlobalVars->VisibleIdle.load());
  ActionViewTime->setChecked(gGlobalVars->VisibleTime.load());
  ActionViewLineState->setChecked(gGlobalVars->VisibleLineState);
}
