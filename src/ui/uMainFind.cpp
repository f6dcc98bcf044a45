// The find and go-to-line commands and the current searcher.
#include "ui/uMain.h"

#include "search/uFind.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/dialogs/uDlgJump.h"
#include "ui/uMainWait.h"
#include "views/uDrawingManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void TfrmMain::CreateFinder() {
  gFinder = new CFindWords;
}

void TfrmMain::FreeFinder() {
  delete gFinder;
  gFinder = nullptr;
}

void TfrmMain::ActionFindExecute() {
  if (dlgFind == nullptr || dlgFind->exec() != QDialog::Accepted)
    return;
  CFind* finder = nullptr;
  if (dlgFind->IsWordsPage())
    finder = new CFindWords;
  else if (dlgFind->IsErrorPage())
    finder = new CFindError;
  else if (dlgFind->IsStatusPage())
    finder = new CFindStatus;
  if (finder == nullptr) {
    SetStatusMessage("");
    return;
  }
  delete gFinder;
  gFinder = finder;
  CFindParam& param = gFinder->FParam;
  param.FWords = dlgFind->FWords;
  param.FForward = dlgFind->FForward;
  param.FFromCursor = dlgFind->FFromCursor;
  param.FErrorMask = dlgFind->FErrorMask;
  param.FStatusMask = dlgFind->FStatusMask;
  param.FStatusValue = dlgFind->FStatusValue;
  TWaitScope wait(*this);
  ShowFindResult(gFinder->FindFirst());
}

void TfrmMain::ActionFindPrevExecute() {
  if (IsEmptyFinder()) {
    ActionFindExecute();
    return;
  }
  TWaitScope wait(*this);
  ShowFindResult(gFinder->FindPrevious());
}

void TfrmMain::ActionFindNextExecute() {
  if (IsEmptyFinder()) {
    ActionFindExecute();
    return;
  }
  TWaitScope wait(*this);
  ShowFindResult(gFinder->FindNext());
}

bool TfrmMain::IsEmptyFinder() const {
  const auto* words = dynamic_cast<const CFindWords*>(gFinder);
  return gFinder == nullptr || (words != nullptr && words->FParam.FWords.empty());
}

std::string uMain::FindErrorReport(const std::string& direction, const std::string& findLabel,
                                   bool parity, bool framing) {
  std::string report = direction + " " + findLabel + " ";
  if (parity)
    report += "PE ";
  if (framing)
    report += "FE ";
  return report + "]";
}

void TfrmMain::ShowFindResult(bool Found) {
  if (!Found) {
    QApplication::beep();
    SetStatusMessage(MsgNotFound);
    if (gDrawingManager != nullptr)
      gDrawingManager->InvalidateView();
    return;
  }
  // The direction last chosen with a button of the dialog and the page it was last closed on,
  // whatever the searcher that found the hit.
  std::string report;
  if (dlgFind != nullptr) {
    const std::string direction = dlgFind->FForward ? MsgFindDown : MsgFindUp;
    if (dlgFind->IsWordsPage()) {
      report =
          direction + " " + MsgWordsLabel + dlgFind->cbWords->currentText().toStdString() + "]";
    } else if (dlgFind->IsErrorPage()) {
      report = uMain::FindErrorReport(direction, MsgFindLabel, dlgFind->chkParity->isChecked(),
                                      dlgFind->chkFraming->isChecked());
    }
  }
  SetStatusMessage(report);
  AutoScrollOff();
  if (gDrawingManager == nullptr)
    return;
  gDrawingManager->GoToFirstMatch();
  switch (gGlobalVars->DispMode.load()) {
    case TDispMode::Print:
      UpdatePreview();
      break;
    case TDispMode::Normal:
      gDrawingManager->InvalidateView();
      gDrawingManager->Draw();
      break;
    case TDispMode::Ring:
      break;
  }
}

void TfrmMain::ActionJumpExecute() {
  if (dlgJump == nullptr)
    return;
  if (dlgJump->exec() == QDialog::Accepted) {
    // Decimal also while the line headers show hexadecimal numbers.
    const std::int32_t line = uFind::TokenToInt(dlgJump->edNumber->text().toStdString());
    if (line >= 0) {
      // Auto-scroll would take the view back to the end at the next tick.
      AutoScrollOff();
      // A line past the last one would leave the view empty: the last page shows instead.
      if (line >= LineCount())
        ViewScrollToLastPage();
      else
        ViewScrollTo(line);
    }
  }
  UpdatePreview();
}
