#pragma once

#include "platform/Drives.h"

#include <QComboBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace platform {

class DirectoryListBox;

// The drive box: the drives a user can log to (LogDrives), by their mount points. Choosing one
// shows its root in the linked folder list; a folder chosen in the list shows its drive here,
// the drives read again first when a disk has been mounted or unmounted since. While the box
// shows, a disk mounted or taken off is followed within a second.
class DriveComboBox : public QComboBox {
 public:
  explicit DriveComboBox(QWidget* parent = nullptr);

  // Links the folder list both ways; the list then shows the drive of its folder here.
  void SetDirList(DirectoryListBox* list);
  // Reads the drives again and shows the drive of the linked list's folder, which it reads
  // again too, or else keeps the chosen one while it is still there.
  void Refresh();
  [[nodiscard]] const std::vector<std::string>& Drives() const { return FDrives; }
  // The mount point of the chosen drive; empty while there is none.
  [[nodiscard]] std::string Drive() const;
  // Shows the drive that holds folder, without moving the folder list.
  void ShowDriveOf(const std::string& folder);

  // Called whenever another drive is shown, chosen by the user or following the folder list; a
  // disk mounted in place of the one shown is another drive.
  std::function<void()> OnChange;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ReadDrives();
  // Shows the drive of the index (none for -1).
  void Choose(int index);
  [[nodiscard]] int IndexOf(const std::string& drive) const;

  MountWatch FMounts;
  std::vector<std::string> FDrives;
  std::string FDrive;
  std::string FMount;  // MountOf(FDrive) when it was shown
  DirectoryListBox* FDirList = nullptr;
  QTimer FFollow;
};

}  // namespace platform
