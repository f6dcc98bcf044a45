#include "platform/DriveComboBox.h"

#include "platform/DirectoryListBox.h"
#include "platform/Drives.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace platform {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // Disks come and go while the dialog lives: the box's size follows the drives read.
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  Refresh();
  // A disk taken off under the folder shown leaves it on the disk below, with other space.
  FFollow.setInterval(1000);
  connect(&FFollow, &QTimer::timeout, this, [this] {
    if (FMounts.Changed())
      Refresh();
  });
  // Only the user's choice moves the folder list; a drive shown for the list's folder does not.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= static_cast<int>(FDrives.size()))
      return;
    const std::string drive = FDrives[static_cast<std::size_t>(index)];
    if (drive == FDrive)
      return;  // the folder list stays where it is on its own drive
    if (FDirList != nullptr && FDirList->SetDirectory(drive))
      return;  // the list has shown the drive of its new folder here
    Choose(index);
  });
}

void DriveComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  FFollow.start();
}

void DriveComboBox::hideEvent(QHideEvent* event) {
  FFollow.stop();
  QComboBox::hideEvent(event);
}

void DriveComboBox::SetDirList(DirectoryListBox* list) {
  FDirList = list;
  if (list == nullptr)
    return;
  list->DriveCombo = this;
  ShowDriveOf(list->Directory());
  list->Update();
}

void DriveComboBox::Refresh() {
  ReadDrives();
  if (FDirList != nullptr) {
    Choose(IndexOf(DriveOf(FDirList->Directory(), FDrives)));
    // Its rows begin at the root of the drive just read, and its folders may have changed.
    FDirList->Update();
    return;
  }
  const int kept = IndexOf(FDrive);
  Choose(kept >= 0 || FDrives.empty() ? kept : 0);
}

void DriveComboBox::ReadDrives() {
  // Looked at before the reading, so that a change during it is found at the next look.
  (void)FMounts.Changed();
  FDrives = LogDrives();
  const QSignalBlocker block(this);
  clear();
  for (const std::string& drive : FDrives)
    addItem(QString::fromStdString(drive));
  // The box's own least size leaves its items out; a mount point is never shown cut.
  setMinimumWidth(sizeHint().width());
  setCurrentIndex(IndexOf(FDrive));
}

int DriveComboBox::IndexOf(const std::string& drive) const {
  const auto at = std::find(FDrives.begin(), FDrives.end(), drive);
  return at == FDrives.end() ? -1 : static_cast<int>(at - FDrives.begin());
}

std::string DriveComboBox::Drive() const {
  return FDrive;
}

void DriveComboBox::ShowDriveOf(const std::string& folder) {
  if (FMounts.Changed())
    ReadDrives();
  Choose(IndexOf(DriveOf(folder, FDrives)));
}

void DriveComboBox::Choose(int index) {
  {
    const QSignalBlocker block(this);
    setCurrentIndex(index);
  }
  const std::string drive = index < 0 ? std::string() : FDrives[static_cast<std::size_t>(index)];
  // A disk taken off and another mounted in its place keeps the name but not the space.
  std::string mount = MountOf(drive);
  if (drive == FDrive && mount == FMount)
    return;
  FDrive = drive;
  FMount = std::move(mount);
  if (OnChange)
    OnChange();
}

}  // namespace platform
