/*
 * Finds the mounted file systems a log can be written to and maps folders onto them. LogDrivesFrom
 * reads a mount table and keeps the writable, reachable mount points that are not kernel file
 * systems, sorted and without duplicates. DriveOf picks the longest mount point holding a folder.
 * MountWatch polls the kernel's mount table for changes, and MountOf returns a mount point's whole
 * mountinfo line, so a disk mounted in another's place can be told apart. The drive list and
 * free-space lookups can be replaced through the two setters; while none is set, the system is
 * asked.
 */
#include "platform/Drives.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <mntent.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

// Replacement sources; while null, the system is read.
TLogDrivesSource gDrivesSource = nullptr;
TDiskFreeSpaceSource gFreeSpaceSource = nullptr;

// File systems that show the kernel's state rather than hold files.
constexpr std::array<std::string_view, 22> kPseudoTypes{
    "proc",     "sysfs",      "devtmpfs", "devpts",    "cgroup",      "cgroup2",
    "cpuset",   "securityfs", "debugfs",  "tracefs",   "bpf",         "pstore",
    "configfs", "fusectl",    "mqueue",   "hugetlbfs", "binfmt_misc", "autofs",
    "efivarfs", "rpc_pipefs", "nsfs",     "selinuxfs",
};

bool IsPathIn(std::string_view path, std::string_view folder) {
  // / holds every absolute path.
  if (folder == "/")
    return !path.empty() && path.front() == '/';
  // Example: /media/usb holds /media/usb and /media/usb/a but not /media/usbkey, since the next
  // character must be a slash or the end.
  return path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsPseudo(std::string_view type, std::string_view dir) {
  if (std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end())
    return true;
  // Mount points under /proc, /sys or /dev are dropped whatever their type.
  return IsPathIn(dir, "/proc") || IsPathIn(dir, "/sys") || IsPathIn(dir, "/dev");
}

bool IsReadWrite(const mntent& entry) {
  // Only an explicit ro option counts as read-only.
  return ::hasmntopt(&entry, "ro") == nullptr;
}

bool IsReady(const std::string& dir) {
  struct stat st {};
  struct statvfs vfs {};
  // The mount point must be a folder this process can enter and list, and statvfs must answer for
  // it.
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(dir.c_str(), R_OK | X_OK) == 0 && ::statvfs(dir.c_str(), &vfs) == 0;
}

std::int64_t SystemDiskFreeSpace(const std::string& path) {
  struct statvfs vfs {};
  if (path.empty() || ::statvfs(path.c_str(), &vfs) != 0)
    return -1;
  // Space free to unprivileged users: available blocks times fragment size; -1 for an empty path
  // or a failed call.
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

// A mount point as mountinfo writes it: blank, tab, newline and backslash as octal escapes.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto octal = [&](std::size_t k) { return text[k] >= '0' && text[k] <= '7'; };
    // Only a backslash followed by three octal digits is decoded; for example \040 gives 0*64 +
    // 4*8 + 0 = 32, a blank.
    if (text[i] == '\\' && i + 3 < text.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                               (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> LogDrivesFrom(const std::string& mountTable) {
  std::vector<std::string> drives;
  FILE* table = ::setmntent(mountTable.c_str(), "r");
  if (table == nullptr)
    return drives;
  mntent entry{};
  // getmntent_r keeps each entry's strings in this buffer, so the mount point is copied out before
  // the next call.
  std::array<char, 4096> buffer{};
  while (::getmntent_r(table, &entry, buffer.data(), static_cast<int>(buffer.size())) != nullptr) {
    const std::string dir = entry.mnt_dir;
    if (!IsPseudo(entry.mnt_type, dir) && IsReadWrite(entry) && IsReady(dir))
      drives.push_back(dir);
  }
  ::endmntent(table);
  // Sorting lets unique drop a mount point listed twice, as with mounts stacked on one folder.
  std::sort(drives.begin(), drives.end());
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  return drives;
}

std::vector<std::string> LogDrives() {
  return gDrivesSource != nullptr ? gDrivesSource() : LogDrivesFrom("/proc/self/mounts");
}

std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    // The longest holding mount point wins, so /media/usb/logs maps to /media/usb rather than /;
    // the result is empty when none holds the folder.
    if (IsPathIn(folder, drive) && drive.size() > best.size())
      best = drive;
  }
  return best;
}

// The kernel marks the mount table file for poll when its table changes.
MountWatch::MountWatch() : FFd(::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC)) {}

MountWatch::~MountWatch() {
  if (FFd >= 0)
    ::close(FFd);
}

bool MountWatch::Changed() {
  // Without the table file every look reports a change, so the drives are always read again.
  if (FFd < 0)
    return true;
  pollfd watched{FFd, POLLPRI, 0};
  // A zero timeout only looks without waiting; a failed poll (-1) also counts as a change.
  return ::poll(&watched, 1, 0) != 0;
}

std::string MountOf(const std::string& drive) {
  std::ifstream table("/proc/self/mountinfo");
  std::string line;
  std::string found;
  // Fields: mount id, parent id, major:minor, root, mount point, ...; a later line over the same
  // mount point is mounted on top of the earlier ones.
  while (std::getline(table, line)) {
    std::size_t begin = 0;
    // Steps past four blanks to the fifth field; a line with fewer fields gives npos and is
    // skipped.
    for (int field = 0; field < 4 && begin != std::string::npos; ++field) {
      begin = line.find(' ', begin);
      if (begin != std::string::npos)
        ++begin;
    }
    if (begin == std::string::npos)
      continue;
    const std::size_t end = std::min(line.find(' ', begin), line.size());
    // The whole line is kept, so another device mounted on the same point compares unequal.
    if (Unescaped(std::string_view(line).substr(begin, end - begin)) == drive)
      found = line;
  }
  // Empty when nothing is mounted there.
  return found;
}

std::int64_t DiskFreeSpace(const std::string& path) {
  return gFreeSpaceSource != nullptr ? gFreeSpaceSource(path) : SystemDiskFreeSpace(path);
}

void SetLogDrivesSource(TLogDrivesSource source) {
  gDrivesSource = source;
}

void SetDiskFreeSpaceSource(TDiskFreeSpaceSource source) {
  gFreeSpaceSource = source;
}

}  // namespace platform
