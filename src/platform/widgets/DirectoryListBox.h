#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>
#include <string>

namespace platform {

class DriveComboBox;

// The folder list of a drive: the folders from the drive's root down to the chosen one, each
// one step further in, then the folders inside the chosen one; files are not shown. Activating
// a row (double click or Enter) chooses its folder, so the user goes down into a folder inside
// and up to any folder above. Linked to a drive box, it shows the drive of its folder there.
// A row's text is its folder's name alone, indented by its depth, so that typing the first
// letters of a name goes to its row.
class DirectoryListBox : public QListWidget {
 public:
  explicit DirectoryListBox(QWidget* parent = nullptr);

  // The chosen folder, without a trailing "/" (except the root "/"), with links resolved: the
  // drive shown is the one that holds the folder itself.
  [[nodiscard]] std::string Directory() const { return FDirectory; }
  // Chooses an existing folder; false, with nothing changed, for anything else, also for a
  // folder whose disk has not answered within kDiskAnswerWait.
  bool SetDirectory(const std::string& folder);
  // Reads the chosen folder's contents again.
  void Update();

  // The drive box that shows the drive of the chosen folder; set by the drive box.
  DriveComboBox* DriveCombo = nullptr;
  // Called whenever another folder has been chosen.
  std::function<void()> OnChange;

  // The folder of a row, and how far it is indented: 0 for the drive's root, one more for each
  // step further in.
  [[nodiscard]] static std::string RowDirectory(const QListWidgetItem& item);
  [[nodiscard]] static int RowDepth(const QListWidgetItem& item);

 private:
  void Fill(const QStringList& subfolders);

  std::string FDirectory;
};

}  // namespace platform
