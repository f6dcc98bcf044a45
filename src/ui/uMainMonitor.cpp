// The Monitor menu and its neighbours: start and stop a capture, the line parameters, the about
// box and the exit command.
#include "ui/uMain.h"

#include "analysis/uLogAnalyzer.h"
#include "capture/uFileNames.h"
#include "link/uCommParam.h"
#include "link/uDeviceIndex.h"
#include "link/uUsbPort.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/dialogs/uDlgCommSetting.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

void TfrmMain::ActionExitExecute() {
  // No exit question: that belongs to closing the window. The destruction still stops the
  // capture and writes the settings once the message loop has ended.
  QCoreApplication::exit(0);
}

void TfrmMain::ActionStartExecute() {
  // A failed set-up raises here and leaves the commands as they were.
  gUSBPort->Start(*FCommParam, gLogAnalyzer);
  UpdateStatusActive();
  ActionStart->setEnabled(false);
  ActionStop->setEnabled(true);
  // The line parameters stay as the box was set up for the whole capture.
  ActionCommSetting->setEnabled(false);
}

void TfrmMain::ActionStopExecute() {
  if (gUSBPort->FActive) {
    gUSBPort->Stop();
    ActionStart->setEnabled(true);
    ActionStop->setEnabled(false);
    ActionCommSetting->setEnabled(true);
    if (gGlobalVars->DispMode.load() == TDispMode::Ring)
      ActionRingExecute();
  }
  UpdateStatusActive();
}

void TfrmMain::ActionCommSettingExecute() {
  if (dlgCommSetting == nullptr)
    return;
  dlgCommSetting->Setup(*FCommParam);
  if (dlgCommSetting->exec() != QDialog::Accepted)
    return;
  FCommParam->Assign(dlgCommSetting->CommParam());
  SetStatusCommParam(FCommParam->ToText());
  FCommParam->SaveToIni(uMain::GetIniFileName());
}

void TfrmMain::ActionAboutExecute() {
  if (dlgAbout == nullptr)
    return;
  if (gUSBPort->FFirmVersion >= 0) {
    dlgAbout->LabelFirmVersion->setText(
        QStringLiteral("FirmVersion %1").arg(gUSBPort->FFirmVersion));
    dlgAbout->LabelCmdForm->setText(QStringLiteral("CmdForm %1").arg(gUSBPort->FCmdForm));
  } else {
    dlgAbout->LabelFirmVersion->setText(QStringLiteral("FirmVersion ?"));
    dlgAbout->LabelCmdForm->setText(QStringLiteral("CmdForm ?"));
  }
  dlgAbout->LabelDeviceIndex->setText(QStringLiteral("DeviceIndex %1").arg(gDeviceIndex));
  dlgAbout->exec();
}
