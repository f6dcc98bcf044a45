#include "platform/FileDialog.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QModelIndex>
#include <QObject>
#include <QStringList>

namespace platform {
namespace {

// Lives as the dialog's child. The name field's completion list is a popup window of its own
// that does not close with the dialog, and the file system model, loading folders in a thread,
// makes it show again once a folder has loaded, after the dialog has gone: a list left so takes
// the keyboard from the window below. The completer keeps its field throughout: the popup may
// still have keys in hand when the dialog hides, and it hands each of them to that field.
class CompletionTie : public QObject {
 public:
  explicit CompletionTie(QFileDialog& dialog) : QObject(&dialog), FDialog(dialog) {
    dialog.installEventFilter(this);
    if (!dialog.isVisible())
      Tie(false);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &FDialog) {
      // Show comes before the dialog takes any key, Hide as soon as it is done.
      if (event->type() == QEvent::Show)
        Tie(true);
      else if (event->type() == QEvent::Hide)
        Tie(false);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // While the dialog is hidden its completers hear nothing of loaded folders, and an open list
  // closes; on showing, setting the model again makes the completer listen as it did at first.
  void Tie(bool attached) {
    for (QLineEdit* edit : FDialog.findChildren<QLineEdit*>()) {
      QCompleter* completer = edit->completer();
      if (completer == nullptr || completer->widget() != edit)
        continue;
      auto* files = qobject_cast<QFileSystemModel*>(completer->model());
      if (attached) {
        if (files != nullptr) {
          completer->setModel(nullptr);
          completer->setModel(files);
        }
      } else {
        if (files != nullptr)
          QObject::disconnect(files, &QFileSystemModel::directoryLoaded, completer, nullptr);
        completer->popup()->hide();
      }
    }
  }

  QFileDialog& FDialog;
};

}  // namespace

FileDialog::FileDialog(QWidget* parent, AcceptMode mode) : QFileDialog(parent) {
  setAcceptMode(mode);
  new CompletionTie(*this);
}

void FileDialog::accept() {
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
  if (picked.size() == 1 && (typed.isEmpty() || typed == QFileInfo(picked.front()).fileName()))
    file = picked.front();
  else if (!typed.isEmpty())
    file = InShownFolder(typed);
  if (file.isEmpty())
    return;
  // A folder is opened in the dialog, as the toolkit does.
  if (QFileInfo(file).isDir()) {
    setDirectory(file);
    if (field != nullptr)
      field->clear();
    return;
  }
  FChosen = file;
  QDialog::accept();
}

void FileDialog::showEvent(QShowEvent* event) {
  FChosen.clear();
  QFileDialog::showEvent(event);
}

QStringList FileDialog::PickedInList() const {
  QStringList files;
  const auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (list == nullptr || list->selectionModel() == nullptr)
    return files;
  for (const QModelIndex& row : list->selectionModel()->selectedRows())
    files << row.data(QFileSystemModel::FilePathRole).toString();
  return files;
}

QString FileDialog::InShownFolder(const QString& typed) const {
  if (QDir::isAbsolutePath(typed))
    return typed;
  QString folder = directory().absolutePath();
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  const bool home = typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"));
  if (home && !QFileInfo::exists(folder + typed))
    return QDir::homePath() + typed.mid(1);
  return folder + typed;
}

}  // namespace platform
