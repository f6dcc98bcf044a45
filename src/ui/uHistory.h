#pragma once

#include <string>
#include <vector>

class QAction;

// The recently used capture files, newest first, at most five, with the menu entries that show
// them. The entries belong to the menu; the list only shows, hides and names them.
class CHistory {
 public:
  static constexpr int kMaxFiles = 5;

  CHistory() = default;
  CHistory(const CHistory&) = delete;
  CHistory& operator=(const CHistory&) = delete;

  // Section "FileHistory" of a settings file: the keys "0" to "4", newest first. Empty keys leave
  // no gap; nothing is tested against the disk.
  void Load(const std::string& fileName);
  // Writes all five keys, those without a name empty.
  void Save(const std::string& fileName) const;
  // Moves the name to the top; an equal name already in the list goes, and so does the oldest
  // when five are there.
  void Add(const std::string& fileName);
  // Empty when Index is not below the number of files.
  [[nodiscard]] std::string GetItem(int index) const;
  // Null when Index is not below the number of registered entries.
  [[nodiscard]] QAction* GetMenuItem(int index) const;
  [[nodiscard]] int Count() const { return static_cast<int>(FFiles.size()); }
  void AddMenuItem(QAction* item);
  // Shows and names the entry of each file; entries without a file keep their state.
  void UpdateMenu();
  // Hidden while the print preview is shown.
  void SetVisible(bool value);
  [[nodiscard]] bool Visible() const { return FVisible; }

 private:
  std::vector<std::string> FFiles;
  std::vector<QAction*> FMenuItems;
  bool FVisible = true;
};

extern CHistory* gHistory;
