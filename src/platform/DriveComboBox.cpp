#include "platform/DriveComboBox.h"

#include "platform/DirectoryListBox.h"
#include "platform/Drives.h"

#include <QSignalBlocker>

#include <algorithm>

namespace platform {

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  Refresh();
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

void DriveComboBox::SetDirList(DirectoryListBox* list) {
  FDirList = list;
  if (list == nullptr)
    return;
  list->DriveCombo = this;
  list->Update();
  ShowDriveOf(list->Directory());
}

void DriveComboBox::Refresh() {
  FDrives = LogDrives();
  const QSignalBlocker block(this);
  clear();
  for (const std::string& drive : FDrives)
    addItem(QString::fromStdString(drive));
  const auto at = std::find(FDrives.begin(), FDrives.end(), FDrive);
  if (at != FDrives.end()) {
    setCurrentIndex(static_cast<int>(at - FDrives.begin()));
  } else if (FDirList != nullptr) {
    ShowDriveOf(FDirList->Directory());
  } else {
    Choose(FDrives.empty() ? -1 : 0);
  }
}

std::string DriveComboBox::Drive() const {
  return FDrive;
}

void DriveComboBox::ShowDriveOf(const std::string& folder) {
  const std::string drive = DriveOf(folder, FDrives);
  const auto at = std::find(FDrives.begin(), FDrives.end(), drive);
  Choose(at == FDrives.end() ? -1 : static_cast<int>(at - FDrives.begin()));
}

void DriveComboBox::Choose(int index) {
  {
    const QSignalBlocker block(this);
    setCurrentIndex(index);
  }
  const std::string drive = index < 0 ? std::string() : FDrives[static_cast<std::size_t>(index)];
  if (drive == FDrive)
    return;
  FDrive = drive;
  if (OnChange)
    OnChange();
}

}  // namespace platform
