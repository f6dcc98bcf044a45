/*
 * Tests the drive helpers against a made-up mount table, this machine's own mounts and tmpfs
 * mounts made for the test. They check which mount points count as log drives, which drive a
 * folder lies on, how free space is read and how a test swaps the free-space and drive-list
 * sources, how numbers are grouped by locale, and how a disk being mounted or taken off is
 * noticed. The mount tests need the right to mount, and they skip themselves when TmpfsMount
 * reports that it could not mount.
 */
#include "platform/Drives.h"

#include "platform/NumberFormat.h"
#include "support/TempFolder.h"
#include "support/TmpfsMount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::TempFolder;

// A mount table naming real folders of a temporary folder, with the kinds of entry a Linux
// machine has: real and memory file systems, the kernel's pseudo file systems, read-only ones,
// a file mounted over a file, a mount point that is gone, and a second mount on one point.
TEST(LogDrives, AreTheReadyReadWriteMountsOfRealFileSystems) {
  // Real folders are needed because an entry counts only when its mount point exists as a folder.
  const TempFolder root;
  const std::string base = root.Path().string();
  for (const char* dir : {"disk", "data", "usb stick", "tmp", "ro", "cgroup", "dev"})
    std::filesystem::create_directories(root.Path() / dir);
  testsupport::WriteFileBytes(root.File("hosts"), "");
  const std::string table = root.File("mounts");
  // The sequence \040 stands for a blank in a mount point, as in the kernel's mount table, and
  // must come back as a blank in the result.
  testsupport::WriteFileBytes(table, "proc " + base +
                                         "/dev proc rw,relatime 0 0\n"
                                         "/dev/vda " +
                                         base +
                                         "/disk ext4 rw,relatime 0 0\n"
                                         "/dev/vdb " +
                                         base +
                                         "/data xfs rw 0 0\n"
                                         "/dev/sdc1 " +
                                         base +
                                         "/usb\\040stick vfat rw,nosuid 0 0\n"
                                         "tmpfs " +
                                         base +
                                         "/tmp tmpfs rw,nosuid 0 0\n"
                                         "/dev/sr0 " +
                                         base +
                                         "/ro iso9660 ro,relatime 0 0\n"
                                         "cgroup " +
                                         base +
                                         "/cgroup cgroup2 rw 0 0\n"
                                         "/dev/vda " +
                                         base +
                                         "/hosts ext4 rw 0 0\n"
                                         "/dev/vdc " +
                                         base +
                                         "/gone ext4 rw 0 0\n"
                                         "/dev/vdd " +
                                         base +
                                         "/data xfs rw 0 0\n"
                                         "sysfs /sys sysfs rw 0 0\n"
                                         "tmpfs /dev/shm tmpfs rw 0 0\n"
                                         "devpts /dev/pts devpts rw 0 0\n");
  // Only the writable ext4, xfs, vfat and tmpfs mounts on existing folders remain, sorted by name.
  // The data folder is listed twice but appears once, and the read-only, pseudo and file mounts
  // and the three entries outside the temporary folder add nothing.
  EXPECT_EQ(platform::LogDrivesFrom(table),
            (std::vector<std::string>{base + "/data", base + "/disk", base + "/tmp",
                                      base + "/usb stick"}));
  // A table that cannot be read gives an empty list and does not throw.
  EXPECT_TRUE(platform::LogDrivesFrom(root.File("no such table")).empty());
}

TEST(LogDrives, OfThisMachineHoldTheTemporaryFolder) {
  const std::vector<std::string> drives = platform::LogDrives();
  const std::string tmp = std::filesystem::temp_directory_path().string();
  // LogDrives with its default source reads this machine's mounts, and the temporary folder has to
  // lie under one of them.
  EXPECT_FALSE(platform::DriveOf(tmp, drives).empty()) << tmp;
}

// Matching is by whole path components, so a mount point counts only when the folder equals it or
// continues it after a slash.
TEST(DriveOf, IsTheLongestMountPointTheFolderLiesIn) {
  const std::vector<std::string> drives{"/", "/home", "/home/u/usb", "/media/disk"};
  struct Case {
    const char* Folder;
    const char* Drive;
  };
  for (const Case& c : std::vector<Case>{{"/", "/"},
                                         {"/etc", "/"},
                                         {"/home", "/home"},
                                         {"/home/u", "/home"},
                                         {"/home/u/usb/logs", "/home/u/usb"},
                                         {"/home/u/usbx", "/home"},
                                         {"/homer", "/"},
                                         {"/media/disk2", "/"}}) {
    EXPECT_EQ(platform::DriveOf(c.Folder, drives), c.Drive) << c.Folder;
  }
  // When no drive holds the folder, even with an empty list, the result is an empty string.
  EXPECT_EQ(platform::DriveOf("/srv/x", {"/home"}), "");
  EXPECT_EQ(platform::DriveOf("/srv/x", {}), "");
}

// The fake knows only /logs and gives -1, the failure value of the real call, for every other
// path.
std::int64_t FakeFree(const std::string& path) {
  return path == "/logs" ? 1234 : -1;
}

std::vector<std::string> FakeDrives() {
  return {"/logs"};
}

TEST(DiskFreeSpace, IsWhatTheCallerMayUseAndATestCanSetIt) {
  const TempFolder folder;
  const std::int64_t free = platform::DiskFreeSpace(folder.Path().string());
  EXPECT_GT(free, 0);
  // A missing path and an empty path both give -1 and do not throw.
  EXPECT_EQ(platform::DiskFreeSpace(folder.File("missing")), -1);
  EXPECT_EQ(platform::DiskFreeSpace(""), -1);

  // Both sources are global state, so they are reset to null below to give the later tests the
  // real ones back.
  platform::SetDiskFreeSpaceSource(&FakeFree);
  platform::SetLogDrivesSource(&FakeDrives);
  EXPECT_EQ(platform::DiskFreeSpace("/logs"), 1234);
  // A real folder now gives -1, which shows that the fake answers for every path.
  EXPECT_EQ(platform::DiskFreeSpace(folder.Path().string()), -1);
  EXPECT_EQ(platform::LogDrives(), std::vector<std::string>{"/logs"});
  platform::SetDiskFreeSpaceSource(nullptr);
  platform::SetLogDrivesSource(nullptr);
  EXPECT_GT(platform::DiskFreeSpace(folder.Path().string()), 0);
}

TEST(FormatThousands, GroupsWholeNumbersByTheUsersLocale) {
  struct Case {
    const char* Locale;
    double Value;
    const char* Text;
  };
  // The value is copied at once, because the setenv calls in the loop may overwrite the storage
  // that getenv pointed into.
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old != nullptr ? old : "";
  // The cases show each locale's separator, comma or dot, and no grouping at all under C and
  // POSIX. With 20971520.4 the fraction is not shown.
  for (const Case& c : std::vector<Case>{{"en_US.UTF-8", 16777216, "16,777,216"},
                                         {"en_US.UTF-8", 0, "0"},
                                         {"en_US.UTF-8", 999, "999"},
                                         {"en_US.UTF-8", -25165824, "-25,165,824"},
                                         {"en_US.UTF-8", 20971520.4, "20,971,520"},
                                         {"ja_JP.UTF-8", 1073741824, "1,073,741,824"},
                                         {"de_DE.UTF-8", 16777216, "16.777.216"},
                                         {"C", 16777216, "16777216"},
                                         {"POSIX", 1000, "1000"}}) {
    ::setenv("LC_ALL", c.Locale, 1);
    EXPECT_EQ(platform::FormatThousands(c.Value), c.Text) << c.Locale << " " << c.Value;
  }
  // The caller's LC_ALL is put back exactly, or removed if it was unset, so later tests run under
  // the same locale.
  if (old != nullptr)
    ::setenv("LC_ALL", saved.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

// A disk mounted and taken off again, as the drive box must learn of without reading the table.
TEST(MountWatch, TellsOfADiskMountedAndUnmounted) {
  const TempFolder root;
  const std::string disk = root.File("disk");
  std::filesystem::create_directories(disk);
  platform::MountWatch watch;
  (void)watch.Changed();
  {
    // The first Changed result above was thrown away so that only this mount counts. If mounting
    // is not allowed, the test is skipped rather than failed.
    testsupport::TmpfsMount mount(disk, "1m");
    if (!mount.Mounted())
      GTEST_SKIP() << mount.Error();
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(platform::DriveOf(disk, platform::LogDrives()), disk);
  }
  // Leaving the block takes the mount off again. The watch must report that, and the folder must
  // stop being its own drive.
  EXPECT_TRUE(watch.Changed());
  EXPECT_NE(platform::DriveOf(disk, platform::LogDrives()), disk);
}

// Another disk in place of one taken off is told apart, also on a mount point with a blank.
TEST(MountOf, TellsTheDiskOnTheDriveApart) {
  const TempFolder root;
  const std::string disk = root.File("usb disk");
  std::filesystem::create_directories(disk);
  // A plain folder that is not a mount point has no mount identity.
  EXPECT_EQ(platform::MountOf(disk), "");
  EXPECT_NE(platform::MountOf("/"), "");
  std::vector<std::string> seen;
  // Two mounts of different sizes are made in turn on the same folder. Each must give a stable,
  // non-empty identity, and the two identities must differ.
  for (const char* size : {"1m", "2m"}) {
    testsupport::TmpfsMount mount(disk, size);
    if (!mount.Mounted())
      GTEST_SKIP() << mount.Error();
    seen.push_back(platform::MountOf(disk));
    EXPECT_NE(seen.back(), "");
    EXPECT_EQ(platform::MountOf(disk), seen.back());
  }
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(platform::MountOf(disk), "");
}

}  // namespace
