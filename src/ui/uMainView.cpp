// The View menu's commands that change how the capture is shown: view modes, display formats,
// the idle, time-stamp and line-status switches, and the view-setting dialog.
#include "ui/uMain.h"

#include "analysis/uRingView.h"
#include "capture/uFileNames.h"
#include "capture/uPeliData.h"
#include "platform/system/Timer.h"
#include "platform/text/ConvertError.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/RadioGroup.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgViewSetting.h"
#include "views/uDrawingManager.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void RunView(void (CDrawingManager::*command)()) {
  if (gDrawingManager != nullptr)
    (gDrawingManager->*command)();
}

[[nodiscard]] int ReadInteger(const QLineEdit& edit) {
  return platform::StrToInt(edit.text().toStdString());
}

// A number the dialog shows unsigned: beside every signed integer, the decimal values from
// 2147483648 to 4294967295 are read too, so that whatever the dialog showed can be read back.
[[nodiscard]] std::uint32_t ReadUnsigned(const QLineEdit& edit) {
  const std::string text = edit.text().toStdString();
  int value = 0;
  if (platform::TryStrToInt(text, value))
    return static_cast<std::uint32_t>(value);
  const std::string digits = edit.text().trimmed().toStdString();
  const char* end = digits.data() + digits.size();
  std::uint32_t unsignedValue = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), end, unsignedValue);
  if (!digits.empty() && ec == std::errc() && ptr == end)
    return unsignedValue;
  // No number at all: this raises the conversion error that names the text.
  return static_cast<std::uint32_t>(platform::StrToInt(text));
}

}  // namespace

void TfrmMain::ActionViewModeHeapExecute() {
  RunView(&CDrawingManager::ViewModeHeap);
  ActionViewSupport();
}

void TfrmMain::ActionViewModeSeparateTargetExecute() {
  RunView(&CDrawingManager::ViewModeSeparateTarget);
  ActionViewSupport();
}

void TfrmMain::ActionViewModeCrExecute() {
  RunView(&CDrawingManager::ViewModeCr);
  ActionViewSupport();
}

void TfrmMain::ActionViewModeLfExecute() {
  RunView(&CDrawingManager::ViewModeLf);
  ActionViewSupport();
}

void TfrmMain::ActionViewHexExecute() {
  RunView(&CDrawingManager::ViewHex);
  ActionViewSupport();
}

void TfrmMain::ActionViewDecExecute() {
  RunView(&CDrawingManager::ViewDec);
  ActionViewSupport();
}

void TfrmMain::ActionViewAsciiExecute() {
  RunView(&CDrawingManager::ViewAscii);
  ActionViewSupport();
}

void TfrmMain::ActionViewKanjiExecute() {
  RunView(&CDrawingManager::ViewKanji);
  ActionViewSupport();
}

void TfrmMain::ActionViewKanjiBinExecute() {
  RunView(&CDrawingManager::ViewKanjiBin);
  ActionViewSupport();
}

void TfrmMain::ActionViewSupport() {
  UpdateViewActions();
  UpdatePreview();
  UpdateStatusViewStyle();
  // The ring view's rows depend on the format, so it starts again empty.
  if (gRingView != nullptr) {
    ResetRingView();
    PaintBox1->update();
  }
}

void TfrmMain::ResetRingView() {
  if (gRingView != nullptr)
    gRingView->Reset();
}

void TfrmMain::ActionViewIdleExecute() {
  RunView(&CDrawingManager::ToggleIdle);
  UpdateViewActions();
  UpdatePreview();
}

void TfrmMain::ActionViewTimeExecute() {
  RunView(&CDrawingManager::ToggleTime);
  UpdateViewActions();
  UpdatePreview();
}

void TfrmMain::ActionViewLineStateExecute() {
  RunView(&CDrawingManager::ToggleLineState);
  // The signal rows change the line height.
  ViewSetupView(PaintBox1->width(), PaintBox1->height());
  UpdateViewActions();
  UpdatePreview();
}

void TfrmMain::ActionViewSettingExecute() {
  if (dlgViewSetting == nullptr)
    return;
  TdlgViewSetting& dlg = *dlgViewSetting;
  bool preview = false;
  bool reanalyze = false;

  const std::array<QCheckBox*, 8> boxes = dlg.LineStatusBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    boxes[i]->setChecked((gGlobalVars->VisibleLineStatus & uPeliData::kSignalBits[i]) != 0);
  dlg.edIdleTime->setText(
      QString::number(static_cast<std::uint32_t>(gGlobalVars->IdleTime.load())));
  // The font size of the current display mode: the print font size in the preview.
  dlg.UpDownFontSize->setValue(gGlobalVars->GetFontSize());
  dlg.rgSignalName->SetItemIndex(gGlobalVars->SignalNameJis ? 0 : 1);
  dlg.rgLineNumber->SetItemIndex(gGlobalVars->LineNumber ? 0 : 1);
  dlg.edRefreshRate->setText(QString::number(Timer1->Interval()));
  dlg.edNumOfCol->setText(QString::number(gGlobalVars->NumOfCol.load()));
  dlg.edRingCol->setText(QString::number(gGlobalVars->RingCol.load()));
  dlg.edRingRow->setText(QString::number(gGlobalVars->RingRow.load()));

  if (dlg.exec() != QDialog::Accepted)
    return;

  std::int32_t status = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i]->isChecked())
      status |= static_cast<std::int32_t>(uPeliData::kSignalBits[i]);
  }
  gGlobalVars->SetVisibleLineStatus(status);
  gGlobalVars->SetFontSize(dlg.UpDownFontSize->value());
  // Written here, before the values below: those reach the file with the next write.
  gGlobalVars->Save(uMain::GetIniFileName());
  const bool jis = dlg.rgSignalName->ItemIndex() == 0;
  if (jis != gGlobalVars->SignalNameJis) {
    gGlobalVars->SetSignalNameJis(jis);
    preview = true;
  }
  const bool decimal = dlg.rgLineNumber->ItemIndex() == 0;
  if (decimal != gGlobalVars->LineNumber) {
    gGlobalVars->LineNumber = decimal;
    preview = true;
  }
  if (gGlobalVars->DispMode.load() == TDispMode::Normal)
    ViewSetupView(PaintBox1->width(), PaintBox1->height());

  // A failed conversion ends the command here, with everything above applied.
  const auto idleTime = static_cast<std::int32_t>(ReadUnsigned(*dlg.edIdleTime));
  // While idle cells are hidden the threshold changes nothing shown, and it is dropped.
  if (gGlobalVars->VisibleIdle.load() && idleTime != gGlobalVars->IdleTime.load()) {
    gGlobalVars->SetIdleTime(idleTime);
    reanalyze = true;
  }
  Timer1->SetInterval(ReadUnsigned(*dlg.edRefreshRate));
  const int numOfCol = ReadInteger(*dlg.edNumOfCol);
  if (numOfCol != gGlobalVars->NumOfCol.load()) {
    gGlobalVars->NumOfCol = numOfCol;
    reanalyze = true;
  }
  gGlobalVars->RingCol = ReadInteger(*dlg.edRingCol);
  // The ring view has no more rows than these.
  gGlobalVars->RingRow = std::min(ReadInteger(*dlg.edRingRow), CRingView::kMaxRows);

  ResetRingView();
  PaintBox1->update();
  if (reanalyze) {
    RunView(&CDrawingManager::Reanalyze);
    preview = true;
  }
  if (preview)
    UpdatePreview();
}
