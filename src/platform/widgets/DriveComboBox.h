#pragma once

#include "platform/files/Drives.h"

#include <QComboBox>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class DirectoryListBox;

// The drive box: the drives a user can log to (LogDrives), by their mount points. Choosing one
// shows its root in the linked folder list; a folder chosen in the list shows its drive here,
// the drives read again first when a disk has been mounted or unmounted since. While the box
// shows, a disk mounted or taken off, or one that answered late, is followed within a second;
// the folder list moves only when its own drive came or went. The box keeps its width
// whatever its drives: a long mount point shows shortened, whole in the tooltip and in the
// opened list.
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
  // disk mounted in place of the one shown is another drive. Also called when a disk answered
  // late, since the space of the drive shown may then be known.
  std::function<void()> OnChange;

  void showPopup() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // After a change of the mount table or a late answer: the drives again, the folder list
  // only when the drive it is on came or went.
  void Follow();
  // The drives again, then the drive of the folder list's folder, or the one shown before (the
  // first without it); true when another drive is shown.
  bool ReadAndChoose();
  void ReadDrives();
  // Shows the drive of the index (none for -1); true when another drive is shown.
  bool Choose(int index);
  [[nodiscard]] int IndexOf(const std::string& drive) const;

  MountWatch FMounts;
  std::vector<std::string> FDrives;
  std::string FDrive;
  std::string FMount;  // MountOf(FDrive) when it was shown
  DirectoryListBox* FDirList = nullptr;
  std::uint64_t FLateSeen = 0;  // LateDiskAnswers() at the last reading
  QTimer FFollow;
};

}  // namespace platform
