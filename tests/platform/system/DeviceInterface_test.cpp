/*
 * Tests the device-interface functions against a temporary root folder in which FIFOs and Unix
 * sockets stand in for devices. The root comes from an environment variable, and each interface
 * class has a folder under it named from its GUID, which is why the GUID text forms are checked
 * too. Enumeration keeps only entries that open like devices and sorts them by name. OpenDevice
 * reports why it failed through err, reads wait a bounded time instead of blocking, and writes to
 * a closed peer fail with false.
 */
#include "platform/system/DeviceInterface.h"

#include "support/BoxSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr platform::TGuid kBoxGuid{
    0xBA6367A9, 0x7260, 0x46EE, {0x96, 0x24, 0xE6, 0x8E, 0x26, 0x92, 0xCB, 0x9B}};

// A listening Unix socket at path, or (listen false) one left behind by a box that has gone.
int MakeSocket(const std::string& path, bool listen) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // address is zero-initialised and strncpy copies at most size - 1 bytes, so sun_path always ends
  // in a zero.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  if (listen)
    EXPECT_EQ(::listen(fd, 4), 0);
  else
    ::close(fd);
  return listen ? fd : -1;
}

class DeviceInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(FRoot.Folder()); }

  boxsim::TempDeviceRoot FRoot;
};

TEST(GuidTest, TextForms) {
  // Lower-case hex in 8-4-4-4-12 groups inside braces, with the first two bytes of the array
  // forming the fourth group.
  EXPECT_EQ(platform::GuidToText(kBoxGuid), "{ba6367a9-7260-46ee-9624-e68e2692cb9b}");
  EXPECT_EQ(platform::GuidToDigits(kBoxGuid), "ba6367a9726046ee9624e68e2692cb9b");
  // Each field is zero-padded to its width: 0x1 becomes "00000001" and 0x2 becomes "0002".
  EXPECT_EQ(platform::GuidToText({0x1, 0x2, 0x3, {0, 1, 2, 3, 4, 5, 6, 0xFF}}),
            "{00000001-0002-0003-0001-0203040506ff}");
}

TEST(DeviceRootTest, FromTheEnvironmentElseTheDefault) {
  {
    boxsim::TempDeviceRoot root;
    EXPECT_EQ(platform::DeviceInterfaceRoot(), root.Path());
    EXPECT_EQ(platform::DeviceInterfaceFolder(kBoxGuid), root.Folder());
    ::setenv("DEVICE_INTERFACE_ROOT", "", 1);
    // An empty value counts as unset, so the built-in default comes back.
    EXPECT_EQ(platform::DeviceInterfaceRoot(), "/run/device-interfaces");
  }
}

TEST_F(DeviceInterfaceTest, MissingFolderIsAnEmptySet) {
  fs::remove_all(FRoot.Folder());
  std::vector<std::string> paths{"stale"};
  // Returns 0 for a missing folder and clears the vector, so the output replaces its old contents
  // rather than adding to them.
  EXPECT_EQ(platform::EnumerateDeviceInterfaces(kBoxGuid, paths), 0);
  EXPECT_TRUE(paths.empty());
}

TEST_F(DeviceInterfaceTest, ListsDevicesFifosAndSocketsSortedByName) {
  const std::string f = FRoot.Folder() + "/";
  ASSERT_EQ(::mkfifo((f + "c").c_str(), 0600), 0);
  const int listening = MakeSocket(f + "a", true);
  // A leftover socket file counts as present even though opening it fails.
  MakeSocket(f + "b-stale", false);  // still a socket: opening it fails, but it is present
  fs::create_symlink("/dev/null", f + "d-null");
  fs::create_symlink(f + "nowhere", f + "0-dangling");
  std::ofstream(f + "1-file") << "not a device";
  fs::create_directory(f + "2-folder");

  std::vector<std::string> paths;
  EXPECT_EQ(platform::EnumerateDeviceInterfaces(kBoxGuid, paths), 0);
  // Only the FIFO, the sockets and the link to a character device are listed; the dangling link,
  // the regular file and the folder are left out. The order is by name, not by creation order (c,
  // a, b, d).
  EXPECT_EQ(paths, (std::vector<std::string>{f + "a", f + "b-stale", f + "c", f + "d-null"}));
  ::close(listening);
}

TEST_F(DeviceInterfaceTest, OpenFailsWithTheReason) {
  const std::string f = FRoot.Folder() + "/";
  MakeSocket(f + "stale", false);
  std::ofstream(f + "file") << "x";
  struct Case {
    std::string path;
    int err;
  } cases[] = {{f + "missing", ENOENT}, {f + "stale", ECONNREFUSED}, {f + "file", ENODEV}};
  for (const Case& c : cases) {
    int err = 0;
    EXPECT_EQ(platform::OpenDevice(c.path, err), -1) << c.path;
    EXPECT_EQ(err, c.err) << c.path;
  }
}

TEST_F(DeviceInterfaceTest, FifoReadsWaitBoundedAndWritesComeBack) {
  const std::string path = FRoot.Folder() + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  int err = 0;
  const int h = platform::OpenDevice(path, err);
  ASSERT_GE(h, 0) << err;
  unsigned char buffer[16];
  const auto before = Clock::now();
  EXPECT_EQ(platform::ReadDevice(h, buffer, sizeof buffer), 0);
  // With nothing to read, the call returns 0 only after about kDeviceReadWaitMs; the 5 ms slack
  // allows for clock rounding.
  EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(platform::kDeviceReadWaitMs - 5));

  const unsigned char word[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(platform::WriteDevice(h, word, 6));
  EXPECT_EQ(platform::ReadDevice(h, buffer, 4), 4);  // a read takes at most what was asked
  // The bytes written through the handle come back through the same handle, the last 2 in a second
  // read.
  EXPECT_EQ(platform::ReadDevice(h, buffer + 4, 12), 2);
  EXPECT_EQ(std::memcmp(buffer, word, 6), 0);
  platform::CloseDevice(h);
}

TEST_F(DeviceInterfaceTest, ABoxThatHasGoneFailsReadsAfterTheWaitAndWritesWithoutASignal) {
  const std::string path = FRoot.Folder() + "/box";
  const int listening = MakeSocket(path, true);
  int err = 0;
  const int h = platform::OpenDevice(path, err);
  ASSERT_GE(h, 0) << err;
  // The test accepts the connection that OpenDevice made, so it can act as the box.
  const int peer = ::accept(listening, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  const unsigned char reply[4] = {0x01, 0x00, 0x00, 0xCF};
  ASSERT_EQ(::send(peer, reply, 4, 0), 4);
  ::close(peer);

  unsigned char buffer[8];
  EXPECT_EQ(platform::ReadDevice(h, buffer, 8), 4);  // what came before the end still arrives
  // Every later read fails, each only after the bounded wait, so a retrying reader never spins.
  for (int i = 0; i < 2; ++i) {
    const auto before = Clock::now();
    EXPECT_EQ(platform::ReadDevice(h, buffer, 8), -1);
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(platform::kDeviceReadWaitMs - 5));
  }
  EXPECT_FALSE(platform::WriteDevice(h, reply, 4));  // EPIPE, and no SIGPIPE ends the test
  platform::CloseDevice(h);
  ::close(listening);
}

}  // namespace
