/*
 * Keeps the recent-file list and the menu entries that show it. Load and Save read and write the
 * list in the settings file. Add changes the list, but the menu changes only when UpdateMenu runs,
 * either directly or through SetVisible. Entries must be registered with AddMenuItem before
 * UpdateMenu can name them.
 */
#include "ui/uHistory.h"

#include "platform/files/IniFile.h"

#include <QAction>
#include <QString>

#include <algorithm>

CHistory* gHistory = nullptr;

namespace {

constexpr const char* kSection = "FileHistory";

// A file name may hold "&", which a menu would take for the accelerator marker.
QString MenuText(const std::string& name) {
  return QString::fromStdString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

void CHistory::Load(const std::string& fileName) {
  const platform::IniFile ini(fileName);
  for (int i = 0; i < kMaxFiles; ++i) {
    std::string name = ini.ReadString(kSection, std::to_string(i), "");
    if (!name.empty())
      FFiles.push_back(std::move(name));
  }
}

void CHistory::Save(const std::string& fileName) const {
  platform::IniFile ini(fileName);
  // Every key is written, so names left over from a longer earlier list are cleared.
  for (int i = 0; i < kMaxFiles; ++i)
    ini.WriteString(kSection, std::to_string(i), GetItem(i));
}

void CHistory::Add(const std::string& fileName) {
  // File names on this system differ by case, so only an identical name is the same file.
  if (const auto same = std::find(FFiles.begin(), FFiles.end(), fileName); same != FFiles.end())
    FFiles.erase(same);
  // With five names and no match, the oldest is dropped to leave four, so the insert brings the
  // count back to five.
  while (Count() >= kMaxFiles)
    FFiles.pop_back();
  FFiles.insert(FFiles.begin(), fileName);
}

std::string CHistory::GetItem(int index) const {
  if (index < 0 || index >= Count())
    return {};
  return FFiles[static_cast<std::size_t>(index)];
}

QAction* CHistory::GetMenuItem(int index) const {
  if (index < 0 || index >= static_cast<int>(FMenuItems.size()))
    return nullptr;
  return FMenuItems[static_cast<std::size_t>(index)];
}

void CHistory::AddMenuItem(QAction* item) {
  FMenuItems.push_back(item);
}

void CHistory::UpdateMenu() {
  // Entries beyond the number of files are left untouched.
  const int n = std::min(Count(), static_cast<int>(FMenuItems.size()));
  for (int i = 0; i < n; ++i) {
    const std::string name = GetItem(i);
    if (name.empty())
      continue;
    QAction* item = GetMenuItem(i);
    item->setVisible(FVisible);
    // Index 2 with "a&b.log" gives "&2 a&&b.log", where the digit is the accelerator.
    item->setText(QStringLiteral("&%1 ").arg(i) + MenuText(name));
  }
}

void CHistory::SetVisible(bool value) {
  FVisible = value;
  UpdateMenu();
}
