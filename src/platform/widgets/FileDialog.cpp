#include "platform/widgets/FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaObject>
#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

// The toolkit's widget dialog names its parts so; it has no public way to them.
constexpr char kNameField[] = "fileNameEdit";
constexpr char kList[] = "listView";
// The completer's own reaction to a loaded folder, which it ties to its file system model.
constexpr char kLoadedFolderSlot[] = "_q_fileSystemModelDirectoryLoaded";

// The home folder of a user ("" for the user running the program), or empty for none.
QString HomeOf(const QString& user) {
  if (user.isEmpty())
    return QDir::homePath();
  const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwnam_r(user.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) !=
          0 ||
      found == nullptr || found->pw_dir == nullptr)
    return {};
  return QString::fromLocal8Bit(found->pw_dir);
}

}  // namespace

FileDialog::FileDialog(QWidget* parent, AcceptMode mode) : QFileDialog(parent) {
  setOption(DontUseNativeDialog);
  setAcceptMode(mode);
  FindToolkitParts();
}

void FileDialog::FindToolkitParts() {
  auto* field = findChild<QLineEdit*>(QLatin1String(kNameField));
  auto* list = findChild<QAbstractItemView*>(QLatin1String(kList));
  QCompleter* completer = field != nullptr ? field->completer() : nullptr;
  auto* files =
      completer != nullptr ? qobject_cast<QFileSystemModel*>(completer->model()) : nullptr;
  // Last, as it unties the completer from the loaded folders, which the relay below takes over.
  if (files == nullptr || list == nullptr || list->model() != files ||
      completer->metaObject()->indexOfSlot(
          QMetaObject::normalizedSignature(QByteArray(kLoadedFolderSlot) + "(QString)")) < 0 ||
      !QObject::disconnect(files, &QFileSystemModel::directoryLoaded, completer, nullptr)) {
    qWarning(
        "file dialog: the toolkit's name field, list or completer is not where it was, or "
        "the completer hears of loaded folders otherwise; names are taken as the toolkit reads "
        "them");
    return;
  }
  FField = field;
  FList = list;
  FCompleter = completer;
  FFiles = files;
  RelayLoadedFolders();
  // The list hands the keys it has to the field itself, past the field's filters.
  FField->installEventFilter(this);
  FCompleter->popup()->installEventFilter(this);
}

void FileDialog::RelayLoadedFolders() {
  // Re-tying the completer to its model at every showing would add a delegate and a
  // connection each time; the one relay here stays for the dialog's life. An empty field asks
  // for no list, though the completer, told of the folder opened, would show one.
  connect(FFiles, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
    if (isVisible() && !FField->text().isEmpty())
      QMetaObject::invokeMethod(FCompleter, kLoadedFolderSlot, Qt::DirectConnection,
                                Q_ARG(QString, folder));
  });
}

void FileDialog::accept() {
  // Return again among the keys that came after the one that closed this showing.
  if (!isVisible())
    return;
  if (FField == nullptr) {
    QFileDialog::accept();
    if (result() == Accepted)
      FChosen = QDir::cleanPath(selectedFiles().value(0));
    return;
  }
  const QString typed = FField->text();
  // The toolkit's own: up one folder.
  if (typed == QStringLiteral("..")) {
    HideCompletion();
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
  file = QDir::cleanPath(file);
  // A folder is opened in the dialog, as the toolkit does; the list for the name typed goes,
  // here and above.
  if (QFileInfo(file).isDir()) {
    HideCompletion();
    setDirectory(file);
    FField->clear();
    return;
  }
  FChosen = file;
  QDialog::accept();
}

void FileDialog::done(int result) {
  if (!isVisible())
    return;
  // While the dialog still has the keyboard: the field that the closing list gives it back to
  // loses it again with the dialog, and the completer's ties to it with that.
  HideCompletion();
  QFileDialog::done(result);
}

void FileDialog::showEvent(QShowEvent* event) {
  // Before the dialog takes any key.
  FChosen.clear();
  setResult(Rejected);
  QFileDialog::showEvent(event);
}

void FileDialog::hideEvent(QHideEvent* event) {
  HideCompletion();
  QFileDialog::hideEvent(event);
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!isVisible() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return true;
  return QFileDialog::eventFilter(watched, event);
}

void FileDialog::HideCompletion() const {
  if (FCompleter != nullptr)
    FCompleter->popup()->hide();
}

QStringList FileDialog::PickedInList() const {
  QStringList files;
  if (FList->selectionModel() == nullptr)
    return files;
  for (const QModelIndex& row : FList->selectionModel()->selectedRows())
    files << row.data(QFileSystemModel::FilePathRole).toString();
  return files;
}

QString FileDialog::InShownFolder(const QString& typed) const {
  if (QDir::isAbsolutePath(typed))
    return typed;
  // The list of the computer's roots has no folder of its own; the toolkit reads names there
  // from the root.
  QString folder = FFiles->rootPath().isEmpty() ? QStringLiteral("/") : directory().absolutePath();
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  if (typed.startsWith(QLatin1Char('~')) && !QFileInfo::exists(folder + typed)) {
    const qsizetype slash = typed.indexOf(QLatin1Char('/'));
    const qsizetype end = slash < 0 ? typed.size() : slash;
    const QString home = HomeOf(typed.mid(1, end - 1));
    if (!home.isEmpty())
      return home + typed.mid(end);
  }
  return folder + typed;
}

}  // namespace platform
