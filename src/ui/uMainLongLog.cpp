// Long-time monitoring: the display-mode command that runs its dialog over the ring view, the
// start and stop of logging that the dialog calls, and the refresh tick's view of its progress.
#include "ui/uMain.h"

#include "analysis/uLogAnalyzer.h"
#include "analysis/uLogAnalyzerLong.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "platform/text/QtText.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/FileNameLabel.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"
#include "ui/dialogs/uDlgLongLog.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>

namespace {

using platform::Q;

// While the long-time sink runs it feeds the ring view, and the capture runs for it: no command
// may stop that capture, switch the ring view off or start another capture meanwhile. With the
// logging stopped the capture is idle again.
void SetLongLogging(TfrmMain& form, bool logging) {
  for (QAction* a :
       {form.ActionRing, form.ActionModeLong, form.ActionStart, form.ActionCommSetting})
    a->setEnabled(!logging);
  form.ActionStop->setEnabled(false);
}

}  // namespace

void TfrmMain::ActionModeLongExecute() {
  // Logging needs the ring view, which the preview cannot have.
  if (dlgLongLog == nullptr || gGlobalVars->DispMode.load() == TDispMode::Print)
    return;
  ActionStopExecute();
  if (gLogAnalyzer->GetCount() > 0) {
    QMessageBox box(QMessageBox::Question, Q(AppName), Q(MsgClearLog),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    if (box.exec() != QMessageBox::Ok)
      return;
    ActionNewExecute();
  }
  const TDispMode mode = gGlobalVars->DispMode.load();
  if (mode == TDispMode::Normal)
    ActionRingExecute();
  try {
    // A folder that is gone, or on a disk that does not answer, leaves the list as it was.
    (void)dlgLongLog->DirectoryListBox1->SetDirectory(FPathLong);
    dlgLongLog->exec();
  } catch (...) {
    if (mode == TDispMode::Normal)
      ActionRingExecute();
    throw;
  }
  // The dialog's loop can end without the dialog closing (the application quitting): the
  // logging stops here all the same, before the ring view goes.
  if (gLogAnalyzerLong->FActive.load())
    ActionLongStopExecute();
  FPathLong = dlgLongLog->DirectoryListBox1->Directory();
  if (mode == TDispMode::Normal)
    ActionRingExecute();
}

void TfrmMain::ActionLongStartExecute() {
  std::string folder = dlgLongLog->DirectoryListBox1->Directory();
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  // The thread of a capture just stopped may still be handing over its last read; its words
  // must not open the new log.
  if (!gUSBPort->FActive && gUSBPort->FThread != nullptr)
    gUSBPort->FThread->WaitFor();
  SetLongLogging(*this, true);
  gLogAnalyzerLong->SetFolder(folder);
  gLogAnalyzerLong->FMaxFiles = dlgLongLog->FNumOfLogs;
  gLogAnalyzerLong->Start();
  // A failed set-up raises here; the sink runs until the dialog's Stop or its closing.
  gUSBPort->Start(*FCommParam, gLogAnalyzerLong);
  UpdateStatusActive();
}

void TfrmMain::ActionLongStopExecute() {
  const bool logging = gLogAnalyzerLong->FActive.load();
  if (gUSBPort->FActive)
    gUSBPort->Stop();
  // Words the capture thread still hands over find no file and are dropped.
  gLogAnalyzerLong->Stop();
  if (dlgLongLog != nullptr)
    dlgLongLog->SetLogging(false);
  SetLongLogging(*this, false);
  UpdateStatusActive();
  // A failure since the last tick, also a file found lost by the stop itself, is told here at
  // the latest. The logging flag is clear from here on, so the ticks that run while the box is
  // open, and the ones after, show no second box.
  if (logging && gLogAnalyzerLong->FError.load()) {
    QMessageBox box(QMessageBox::Question, Q(AppName), Q(MsgE008), QMessageBox::Ok, dlgLongLog);
    box.exec();
  }
}

void TfrmMain::FollowLongLog() {
  if (gLogAnalyzerLong->FActive.load() && gLogAnalyzerLong->FError.load())
    ActionLongStopExecute();
  dlgLongLog->LabelFilename->SetFileName(Q(gLogAnalyzerLong->FileName()));
  dlgLongLog->LabelFileSize->setText(QStringLiteral("%1/%2")
                                         .arg(std::int64_t{gLogAnalyzerLong->GetCount()} * 4)
                                         .arg(CLogAnalyzerLong::kFileBytes));
  dlgLongLog->LabelTotalFileSize->setText(QString::number(gLogAnalyzerLong->FileCount()));
}
