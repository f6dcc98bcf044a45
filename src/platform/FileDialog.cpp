/*
 * Works out the file a file dialog was accepted with, and ties the name field's completer to
 * whether the dialog is shown. On accept, the typed name or a single list pick is resolved through
 * PickedInList and InShownFolder. A folder opens in the dialog itself; a file is stored in FChosen
 * and the dialog closes through QDialog::accept, so QFileDialog's own reading of the field never
 * runs. The constructor and hideEvent detach the completer, and showEvent clears the last choice
 * and attaches it again, in that order.
 */
#include "platform/FileDialog.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QModelIndex>
#include <QObject>
#include <QStringList>

namespace platform {

FileDialog::FileDialog(QWidget* parent, AcceptMode mode) : QFileDialog(parent) {
  setAcceptMode(mode);
  // The dialog starts hidden, so its completer pays no heed to loaded folders until the first
  // showEvent.
  TieCompletion(false);
}

void FileDialog::accept() {
  // The field is found by the toolkit's internal object name; without it the typed name is empty
  // and only a list pick can be chosen.
  auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = field != nullptr ? field->text() : QString();
  // The toolkit's own: up one folder.
  if (typed == QStringLiteral("..")) {
    QFileDialog::accept();
    return;
  }
  // A file picked in the list puts its name into the field; the pick names it whole.
  const QStringList picked = PickedInList();
  QString file;
  // Example: with /data/a.txt picked, a field of "a.txt" or nothing gives /data/a.txt, while
  // "b.txt" goes through InShownFolder. With two picks, only a typed name counts.
  if (picked.size() == 1 && (typed.isEmpty() || typed == QFileInfo(picked.front()).fileName()))
    file = picked.front();
  else if (!typed.isEmpty())
    file = InShownFolder(typed);
  // Neither a name nor a single pick: the dialog stays open.
  if (file.isEmpty())
    return;
  // A folder is opened in the dialog, as the toolkit does.
  if (QFileInfo(file).isDir()) {
    setDirectory(file);
    // Cleared so the next Return does not resolve the same name again inside the folder just
    // opened.
    if (field != nullptr)
      field->clear();
    return;
  }
  // Set before closing, so ChosenFile holds it once exec returns.
  FChosen = file;
  QDialog::accept();
}

void FileDialog::showEvent(QShowEvent* event) {
  // Before the dialog takes any key.
  FChosen.clear();
  TieCompletion(true);
  QFileDialog::showEvent(event);
}

void FileDialog::hideEvent(QHideEvent* event) {
  TieCompletion(false);
  QFileDialog::hideEvent(event);
}

void FileDialog::TieCompletion(bool shown) {
  // Only completers that serve their own field are touched.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    QCompleter* completer = edit->completer();
    if (completer == nullptr || completer->widget() != edit)
      continue;
    auto* files = qobject_cast<QFileSystemModel*>(completer->model());
    if (shown) {
      // Setting the model again makes the completer listen as it did at first.
      if (files != nullptr) {
        completer->setModel(nullptr);
        completer->setModel(files);
      }
    } else {
      // Cuts every connection from directoryLoaded to this completer, and closes any list that is
      // open.
      if (files != nullptr)
        QObject::disconnect(files, &QFileSystemModel::directoryLoaded, completer, nullptr);
      completer->popup()->hide();
    }
  }
}

QStringList FileDialog::PickedInList() const {
  QStringList files;
  const auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
  // No list view or no selection model gives an empty list, so accept falls back to the typed
  // name.
  if (list == nullptr || list->selectionModel() == nullptr)
    return files;
  for (const QModelIndex& row : list->selectionModel()->selectedRows())
    files << row.data(QFileSystemModel::FilePathRole).toString();
  return files;
}

// Example: shown folder /data, "x/y" gives /data/x/y; "~/n" gives the home folder plus /n unless
// /data/~/n exists. Absolute names are returned unchanged.
QString FileDialog::InShownFolder(const QString& typed) const {
  if (QDir::isAbsolutePath(typed))
    return typed;
  QString folder = directory().absolutePath();
  // The root folder already ends in a slash; this avoids a doubled one.
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  const bool home = typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"));
  if (home && !QFileInfo::exists(folder + typed))
    return QDir::homePath() + typed.mid(1);
  return folder + typed;
}

}  // namespace platform
