#include "platform/files/Drives.h"

#include "platform/files/DiskQuestions.h"
#include "platform/text/NumberFormat.h"
#include "support/HangingFuse.h"
#include "support/PrivateMounts.h"
#include "support/TempFolder.h"
#include "support/TmpfsMount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::TempFolder;

// A line of a mount table in the format of /proc/self/mountinfo.
std::string MountLine(const std::string& source, const std::string& point, const std::string& type,
                      const std::string& options, const std::string& superOptions = "rw") {
  static int id = 20;
  ++id;
  return std::to_string(id) + " 1 0:" + std::to_string(id) + " / " + point + " " + options +
         " shared:" + std::to_string(id) + " - " + type + " " + source + " " + superOptions + "\n";
}

// A mount table naming real folders of a temporary folder, with the kinds of entry a Linux
// machine has: real and memory file systems, the kernel's pseudo file systems, read-only ones,
// a file mounted over a file, a mount point that is gone, and a second mount on one point.
TEST(LogDrives, AreTheReadyReadWriteMountsOfRealFileSystems) {
  const TempFolder root;
  const std::string base = root.Path().string();
  for (const char* dir : {"disk", "data", "usb stick", "tmp", "ro", "rosuper", "cgroup", "dev"})
    std::filesystem::create_directories(root.Path() / dir);
  testsupport::WriteFileBytes(root.File("hosts"), "");
  const std::string table = root.File("mountinfo");
  testsupport::WriteFileBytes(
      table, MountLine("proc", base + "/dev", "proc", "rw,relatime") +
                 MountLine("/dev/vda", base + "/disk", "ext4", "rw,relatime") +
                 MountLine("/dev/vdb", base + "/data", "xfs", "rw") +
                 MountLine("/dev/sdc1", base + "/usb\\040stick", "vfat", "rw,nosuid") +
                 MountLine("tmpfs", base + "/tmp", "tmpfs", "rw,nosuid") +
                 MountLine("/dev/sr0", base + "/ro", "iso9660", "ro,relatime") +
                 MountLine("/dev/sr1", base + "/rosuper", "iso9660", "rw,relatime", "ro") +
                 MountLine("cgroup", base + "/cgroup", "cgroup2", "rw") +
                 MountLine("/dev/vda", base + "/hosts", "ext4", "rw") +
                 MountLine("/dev/vdc", base + "/gone", "ext4", "rw") +
                 MountLine("/dev/vdd", base + "/data", "xfs", "rw") +
                 MountLine("sysfs", "/sys", "sysfs", "rw") +
                 MountLine("tmpfs", "/dev/shm", "tmpfs", "rw") +
                 MountLine("devpts", "/dev/pts", "devpts", "rw"));
  EXPECT_EQ(platform::LogDrivesFrom(table),
            (std::vector<std::string>{base + "/data", base + "/disk", base + "/tmp",
                                      base + "/usb stick"}));
  EXPECT_TRUE(platform::LogDrivesFrom(root.File("no such table")).empty());
}

// Lines far longer than any buffer of a line, as overlay mounts of container runtimes have, each
// read whole, with the lines around them; a line that is no mount line is passed over.
TEST(ReadMountTable, ReadsLinesOfAnyLength) {
  const TempFolder root;
  const std::string table = root.File("mountinfo");
  std::string lower = "lowerdir=";
  for (int i = 0; i < 400; ++i)
    lower += "/var/lib/containers/storage/overlay/l/" + std::to_string(i) + ":";
  const std::string longPoint = "/srv/" + std::string(300, 'p');
  testsupport::WriteFileBytes(
      table,
      MountLine("/dev/vda", "/", "ext4", "rw") + "not a mount line\n" +
          MountLine("overlay", "/var/lib/containers/merged", "overlay", "rw", "rw," + lower) +
          MountLine("tmpfs", longPoint, "tmpfs", "ro,nosuid") + "1 2 3\n" +
          MountLine("/dev/vdb", "/home", "xfs", "rw"));
  const std::vector<platform::MountEntry> entries = platform::ReadMountTable(table);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Point, "/");
  EXPECT_EQ(entries[1].Point, "/var/lib/containers/merged");
  EXPECT_EQ(entries[1].Type, "overlay");
  EXPECT_GT(entries[1].Line.size(), 16384u);
  EXPECT_FALSE(entries[1].ReadOnly);
  EXPECT_EQ(entries[2].Point, longPoint);
  EXPECT_TRUE(entries[2].ReadOnly);
  EXPECT_EQ(entries[3].Point, "/home");
  EXPECT_TRUE(platform::ReadMountTable(root.File("none")).empty());
}

TEST(LogDrives, OfThisMachineHoldTheTemporaryFolder) {
  const std::vector<std::string> drives = platform::LogDrives();
  const std::string tmp = std::filesystem::temp_directory_path().string();
  EXPECT_FALSE(platform::DriveOf(tmp, drives).empty()) << tmp;
}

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
  EXPECT_EQ(platform::DriveOf("/srv/x", {"/home"}), "");
  EXPECT_EQ(platform::DriveOf("/srv/x", {}), "");
}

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
  EXPECT_EQ(platform::DiskFreeSpace(folder.File("missing")), -1);
  EXPECT_EQ(platform::DiskFreeSpace(""), -1);

  platform::SetDiskFreeSpaceSource(&FakeFree);
  platform::SetLogDrivesSource(&FakeDrives);
  EXPECT_EQ(platform::DiskFreeSpace("/logs"), 1234);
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
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old != nullptr ? old : "";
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
    testsupport::TmpfsMount mount(disk, "1m");
    if (!mount.Mounted())
      GTEST_SKIP() << mount.Error();
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(platform::DriveOf(disk, platform::LogDrives()), disk);
  }
  EXPECT_TRUE(watch.Changed());
  EXPECT_NE(platform::DriveOf(disk, platform::LogDrives()), disk);
}

// Another disk in place of one taken off is told apart, also on a mount point with a blank.
TEST(MountOf, TellsTheDiskOnTheDriveApart) {
  const TempFolder root;
  const std::string disk = root.File("usb disk");
  std::filesystem::create_directories(disk);
  EXPECT_EQ(platform::MountOf(disk), "");
  EXPECT_NE(platform::MountOf("/"), "");
  std::vector<std::string> seen;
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

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point begin) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
}

bool Holds(const std::vector<std::string>& drives, const std::string& drive) {
  return std::find(drives.begin(), drives.end(), drive) != drives.end();
}

// A network disk whose server has gone, beside a disk that answers: the drives and the space
// come within a second, the silent disk left out, and asking again does not wait for it again.
// Once its connection is aborted it answers at last, which a caller that left it out learns.
TEST(LogDrives, ADiskThatNeverAnswersIsLeftOutWithinASecond) {
  if (!testsupport::InPrivateMounts())
    return testsupport::RunInPrivateMounts();
  const TempFolder root;
  const std::string silent = root.File("network disk");
  const std::string usb = root.File("usb");
  std::filesystem::create_directories(silent);
  std::filesystem::create_directories(usb);
  testsupport::TmpfsMount disk(usb, "1m");
  ASSERT_TRUE(disk.Mounted()) << disk.Error();
  testsupport::HangingFuse fuse(silent);
  ASSERT_TRUE(fuse.Mounted()) << fuse.Error();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    Clock::time_point begin = Clock::now();
    const std::vector<std::string> drives = platform::LogDrives();
    EXPECT_LT(MsSince(begin), testsupport::kAnswerWithinMs);
    EXPECT_FALSE(Holds(drives, silent));
    EXPECT_TRUE(Holds(drives, usb));
    EXPECT_TRUE(Holds(drives, "/"));
    begin = Clock::now();
    EXPECT_EQ(platform::DiskFreeSpace(silent), -1);
    EXPECT_EQ(platform::DiskFreeSpace(silent + "/logs"), -1);
    EXPECT_GT(platform::DiskFreeSpace(usb), 0);
    EXPECT_LT(MsSince(begin), testsupport::kAnswerWithinMs);
  }
  const std::uint64_t late = platform::LateDiskAnswers();
  fuse.Release();
  const Clock::time_point released = Clock::now();
  while (platform::LateDiskAnswers() == late && MsSince(released) < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(platform::LateDiskAnswers(), late);
  EXPECT_FALSE(Holds(platform::LogDrives(), silent));
}

// A mount point of 300 characters, as overlay mounts have: a drive like any other, with the
// space and the mount of its own disk.
TEST(LogDrives, HoldAMountPointOf300Characters) {
  const TempFolder root;
  const std::string base = root.Path().string() + "/";
  const std::string point = testsupport::PathOfLength(base, 300);
  ASSERT_EQ(point.size(), 300u);
  std::filesystem::create_directories(point);
  testsupport::TmpfsMount disk(point, "3m");
  if (!disk.Mounted())
    GTEST_SKIP() << disk.Error();
  EXPECT_TRUE(Holds(platform::LogDrives(), point));
  EXPECT_EQ(platform::DriveOf(point + "/logs", platform::LogDrives()), point);
  EXPECT_NE(platform::MountOf(point), "");
  EXPECT_EQ(platform::DiskFreeSpace(point), 3 * 1048576);
}

}  // namespace
