#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One line of a mount table in the format of /proc/self/mountinfo.
struct MountEntry {
  std::string Point;  // the mount point, its escapes undone
  std::string Type;
  bool ReadOnly = false;  // mounted read-only, or its file system is
  std::string Line;       // the line as the table has it
};
// The mount table at path, read whole: lines of any length, in the table's order. Reads no
// mounted file system, so a disk that does not answer holds nothing up.
[[nodiscard]] std::vector<MountEntry> ReadMountTable(const std::string& path);

// The drives a user can log to: the mount points of the mounted file systems that are mounted
// read-write, are no pseudo file system of the kernel (proc, sysfs, cgroup, devpts and their
// kin, or anything mounted under /proc, /sys or /dev), and are ready, that is a folder the
// user can enter whose file system answers statvfs. Sorted by name, each once. The disks are
// asked on threads of their own: one that has not answered within kDiskAnswerWait is left out
// until it has (LateDiskAnswers then grows).
[[nodiscard]] std::vector<std::string> LogDrives();
// The same from a mount table in the format of /proc/self/mountinfo.
[[nodiscard]] std::vector<std::string> LogDrivesFrom(const std::string& mountTable);

// The drive among drives that holds the folder: the longest mount point that the folder's path
// lies in, component by component; empty when none does.
[[nodiscard]] std::string DriveOf(const std::string& folder,
                                  const std::vector<std::string>& drives);

// Tells whether the machine's mount table has changed since the last look: a disk mounted or
// unmounted anywhere. Reads no file system, so a disk that does not answer holds nothing up.
class MountWatch {
 public:
  MountWatch();
  ~MountWatch();
  MountWatch(const MountWatch&) = delete;
  MountWatch& operator=(const MountWatch&) = delete;

  // True once for each change since the last call, and every time where the table cannot be
  // watched.
  [[nodiscard]] bool Changed();

 private:
  int FFd = -1;
};

// What the system tells of the disk mounted on a drive (its line of /proc/self/mountinfo, of
// the topmost mount there): another disk mounted on the same mount point, or the same one with
// other options, tells otherwise. Empty where nothing is mounted on the drive itself.
[[nodiscard]] std::string MountOf(const std::string& drive);

// The bytes of the file system holding path that are available to the caller (statvfs f_bavail
// times f_frsize); -1 when they cannot be read, also when its disk has not answered within
// kDiskAnswerWait (asked on a thread of its own, like the drives).
[[nodiscard]] std::int64_t DiskFreeSpace(const std::string& path);

// Replace the drive list and the free space for every caller, so that a test decides what the
// machine has; nullptr restores the machine's own. Main thread only.
using TLogDrivesSource = std::vector<std::string> (*)();
using TDiskFreeSpaceSource = std::int64_t (*)(const std::string& path);
void SetLogDrivesSource(TLogDrivesSource source);
void SetDiskFreeSpaceSource(TDiskFreeSpaceSource source);

}  // namespace platform
