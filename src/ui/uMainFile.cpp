// The File menu: new, open, save, save as, export, the option files, the overwrite question and
// the recent-file list.
#include "ui/uMain.h"

#include "analysis/uLogAnalyzer.h"
#include "analysis/uRingView.h"
#include "capture/uFileNames.h"
#include "capture/uStrLib.h"
#include "capture/uVMemory.h"
#include "link/uCommParam.h"
#include "platform/text/QtText.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/PaintBox.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"
#include "ui/uHistory.h"
#include "ui/uMainTexts.h"
#include "ui/uMainWait.h"
#include "views/uDrawingManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <optional>
#include <stdexcept>

namespace {

using platform::Q;

// "description|pattern" as Qt's dialogs take a filter: the description, followed by the pattern
// in parentheses unless the description ends with it already.
QString NameFilter(const std::string& filter) {
  const QString text = Q(filter);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  if (bar < 0)
    return text;
  const QString description = text.left(bar);
  const QString pattern = text.mid(bar + 1);
  if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
    return description;
  return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

// The title the platform gives a save dialog of its own accord.
QString DefaultSaveTitle() {
  return QCoreApplication::translate("QFileDialog", "Save As");
}

// Shows a file dialog with one filter on a folder; the chosen name, or nothing on Cancel.
std::optional<std::string> ChooseFile(platform::FileDialog& dialog, const std::string& filter,
                                      const std::string& folder) {
  dialog.setNameFilter(NameFilter(filter));
  dialog.setDirectory(Q(folder));
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
    return std::nullopt;
  return dialog.ChosenFile().toStdString();
}

}  // namespace

void TfrmMain::ActionNewExecute() {
  // A running capture goes on; its next words start the new capture.
  SetFileTitle("");
  gLogAnalyzer->Clear();
  ViewSetupView(PaintBox1->width(), PaintBox1->height());
  if (gRingView != nullptr)
    gRingView->Reset();
}

void TfrmMain::ActionOpenExecute() {
  const std::optional<std::string> name = ChooseFile(
      *OpenDialog1,
      SelectLanguageText(uMainTexts::kFilterCapture.Japanese, uMainTexts::kFilterCapture.English),
      FPathLog);
  if (!name)
    return;
  TWaitScope wait(*this);
  OpenLogFile(*name);
}

void TfrmMain::OpenLogFile(const std::string& fileName) {
  if (!QFileInfo(Q(fileName)).isFile()) {
    QMessageBox box(QMessageBox::Critical, Q(platform::ApplicationTitle()), Q(MsgFileNotFound),
                    QMessageBox::Ok, this);
    box.exec();
    return;
  }
  // The store and the lines are emptied before the file is read. Should reading fail, the
  // capture is no longer what the old title names, and Save must not write it there.
  bool whole = false;
  try {
    whole = gLogAnalyzer->LoadFromFile(fileName);
  } catch (...) {
    SetFileTitle("");
    ShowOpenedCapture();
    throw;
  }
  if (!whole) {
    SetFileTitle("");
    ShowOpenedCapture();
    throw std::runtime_error(QString::fromUtf8(SelectLanguageText(uMainTexts::kPartlyRead.Japanese,
                                                                  uMainTexts::kPartlyRead.English)
                                                   .c_str())
                                 .arg(Q(fileName))
                                 .arg(gVMemory->Count())
                                 .toStdString());
  }
  FPathLog = uStrLib::ExtractFilePath(fileName);
  SetFileTitle(fileName);
  gHistory->Add(fileName);
  gHistory->UpdateMenu();
  ShowOpenedCapture();
}

void TfrmMain::ShowOpenedCapture() {
  if (gGlobalVars->DispMode.load() != TDispMode::Print) {
    ViewSetupView(PaintBox1->width(), PaintBox1->height());
    // A new layout keeps the top line unless every line fits, so a capture shorter than the
    // last one would be shown from past its end; its last page shows instead.
    ViewScrollBackFromPastEnd();
    ViewInvalidateView();
    return;
  }
  // The preview lays out its page itself. Run after the title is set: the page header shows it.
  ViewScrollTo(0);
  UpdatePreview();
}

void TfrmMain::ActionSaveExecute() {
  if (gCurrentFileName.empty()) {
    ActionSaveAsExecute();
    return;
  }
  SaveCapture(gCurrentFileName);
}

void TfrmMain::ActionSaveAsExecute() {
  SaveDialog1->setWindowTitle(DefaultSaveTitle());
  const std::optional<std::string> chosen = ChooseFile(
      *SaveDialog1,
      SelectLanguageText(uMainTexts::kFilterCapture.Japanese, uMainTexts::kFilterCapture.English),
      FPathLog);
  if (!chosen)
    return;
  const std::string name = uStrLib::ChangeFileExt(*chosen, ".pbin");
  if (!ConfirmOverwrite(name))
    return;
  {
    TWaitScope wait(*this);
    SaveCapture(name);
    gHistory->Add(name);
  }
  FPathLog = uStrLib::ExtractFilePath(name);
  SetFileTitle(name);
  gHistory->UpdateMenu();
}

void TfrmMain::SaveCapture(const std::string& fileName) {
  if (!gLogAnalyzer->SaveToFile(fileName)) {
    throw std::runtime_error(
        QString::fromUtf8(SelectLanguageText(uMainTexts::kPartlyWritten.Japanese,
                                             uMainTexts::kPartlyWritten.English)
                              .c_str())
            .arg(Q(fileName))
            .toStdString());
  }
}

void TfrmMain::ActionExportExecute() {
  SaveDialog1->setWindowTitle(
      Q(SelectLanguageText(uMainTexts::kExportTitle.Japanese, uMainTexts::kExportTitle.English)));
  const std::optional<std::string> chosen = ChooseFile(
      *SaveDialog1,
      SelectLanguageText(uMainTexts::kFilterText.Japanese, uMainTexts::kFilterText.English),
      FPathLog);
  if (!chosen)
    return;
  const std::string name = uStrLib::ChangeFileExt(*chosen, ".txt");
  if (!ConfirmOverwrite(name))
    return;
  {
    TWaitScope wait(*this);
    CDrawingManager::ExportText(name);
  }
  FPathLog = uStrLib::ExtractFilePath(name);
}

bool TfrmMain::ConfirmOverwrite(const std::string& fileName) {
  if (!QFileInfo::exists(Q(fileName)))
    return true;
  QMessageBox box(QMessageBox::Question, Q(AppName), Q("\"" + fileName + "\"" + MsgOverWrite),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  return box.exec() == QMessageBox::Ok;
}

void TfrmMain::ActionLoadOptionsExecute() {
  const std::optional<std::string> name = ChooseFile(
      *OpenDialog1,
      SelectLanguageText(uMainTexts::kFilterIni.Japanese, uMainTexts::kFilterIni.English),
      FPathIni);
  if (!name)
    return;
  // Nothing else is refreshed: the loaded view settings show as later commands renew the view.
  LoadMainSettings(*name);
  FPathIni = uStrLib::ExtractFilePath(*name);
  gGlobalVars->Load(*name);
  FCommParam->LoadFromIni(*name);
}

void TfrmMain::ActionSaveOptionsExecute() {
  SaveDialog1->setWindowTitle(DefaultSaveTitle());
  const std::optional<std::string> name = ChooseFile(
      *SaveDialog1,
      SelectLanguageText(uMainTexts::kFilterIni.Japanese, uMainTexts::kFilterIni.English),
      FPathIni);
  if (!name)
    return;
  // "PathIni" is written as it was before this command.
  SaveMainSettings(*name);
  FPathIni = uStrLib::ExtractFilePath(*name);
  gGlobalVars->Save(*name);
  FCommParam->SaveToIni(*name);
}

void TfrmMain::CreateHistory() {
  FHistory = std::make_unique<CHistory>();
  gHistory = FHistory.get();
  gHistory->Load(uMain::GetIniFileName());
  for (QAction* item : {mnHistory0, mnHistory1, mnHistory2, mnHistory3, mnHistory4})
    gHistory->AddMenuItem(item);
  gHistory->UpdateMenu();
}

void TfrmMain::SaveHistory(const std::string& fileName) {
  if (gHistory != nullptr)
    gHistory->Save(fileName);
}

void TfrmMain::FreeHistory() {
  gHistory = nullptr;
  FHistory.reset();
}

std::string TfrmMain::HistoryItem(int index) const {
  return gHistory != nullptr ? gHistory->GetItem(index) : std::string();
}
