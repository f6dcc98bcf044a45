/*
 * A folder list whose rows are the chain of folders from the drive's root down to the chosen
 * folder, indented one step per level, then that folder's subfolders one level deeper. Each row
 * stores its full path, so activating a row moves to it. SetDirectory makes the path absolute and
 * clean, rebuilds the rows and shows the drive in the linked box. It calls OnChange only when the
 * path differs.
 */
#include "platform/DirectoryListBox.h"

#include "platform/DriveComboBox.h"
#include "platform/Drives.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include <vector>

namespace platform {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentBlanks = 2;

using platform::Q;

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (item != nullptr)
      (void)SetDirectory(RowDirectory(*item));
  });
  (void)SetDirectory(QDir::currentPath().toStdString());
}

std::string DirectoryListBox::RowDirectory(const QListWidgetItem& item) {
  return item.data(kPathRole).toString().toStdString();
}

bool DirectoryListBox::SetDirectory(const std::string& folder) {
  const QFileInfo info(Q(folder));
  // An empty or non-folder path leaves the list unchanged and returns false.
  if (folder.empty() || !info.isDir())
    return false;
  const std::string path = QDir::cleanPath(info.absoluteFilePath()).toStdString();
  // Taken before storing, so setting the same folder again refills the rows without firing
  // OnChange.
  const bool changed = path != FDirectory;
  FDirectory = path;
  Fill();
  if (DriveCombo != nullptr)
    DriveCombo->ShowDriveOf(FDirectory);
  if (changed && OnChange)
    OnChange();
  return true;
}

void DirectoryListBox::Update() {
  Fill();
}

void DirectoryListBox::Fill() {
  clear();
  // The rows above the chosen folder begin at its drive's root, as far as a drive holds it.
  std::string root = DriveCombo != nullptr ? DriveOf(FDirectory, DriveCombo->Drives()) : "";
  if (root.empty())
    root = "/";
  std::vector<std::string> chain{root};
  // Example: root /media/usb and folder /media/usb/logs/a give the parts logs and a, so the chain
  // is /media/usb, /media/usb/logs and /media/usb/logs/a.
  const QString rest = Q(FDirectory.substr(root.size()));
  for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
    const std::string& last = chain.back();
    // Joining onto / adds no second slash.
    chain.push_back((last == "/" ? last : last + "/") + part.toStdString());
  }

  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const std::string& folder : chain) {
    // The root row shows its full path, the others only their last name.
    const QString name = depth == 0 ? Q(folder) : QFileInfo(Q(folder)).fileName();
    auto* item = new QListWidgetItem(open, QString(depth * kIndentBlanks, ' ') + name, this);
    item->setData(kPathRole, Q(folder));
    current = item;
    ++depth;
  }
  const QDir dir(Q(FDirectory));
  for (const QString& name :
       dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(closed, QString(depth * kIndentBlanks, ' ') + name, this);
    item->setData(kPathRole, dir.filePath(name));
  }
  // The chosen folder, the chain's last row, becomes current.
  setCurrentItem(current);
}

}  // namespace platform
