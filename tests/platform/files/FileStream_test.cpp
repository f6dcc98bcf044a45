/*
 * Tests of FileStream and the file helpers beside it. They cover opening modes (Create empties the
 * file, CreateNew refuses any existing name, OpenRead shares with other readers), positioned reads
 * and writes that count only when whole, locking while a writer is open, CopyTo between two
 * streams, and whether an open file still lies at its name. Failures throw FileError carrying the
 * file name. The fixture gives each test its own temporary folder with a file name in it, and the
 * last two tests check the executable path and the error-notify handler.
 */
#include "platform/files/FileStream.h"

#include "platform/system/ErrorNotify.h"
#include "platform/system/Process.h"
#include "support/TempFolder.h"
#include "support/TmpfsMount.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::FileError;
using platform::FileStream;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

// Each test gets a new FFolder, so no file lives on from an earlier test.
class FileStreamTest : public ::testing::Test {
 protected:
  // The FileError that f raises; fails the test when it raises none.
  template <typename F>
  static std::string ErrorOf(F f) {
    // Only a FileError is caught; any other exception leaves the test as an error.
    try {
      f();
    } catch (const FileError& e) {
      return e.what();
    }
    // When f returns normally the failure is recorded and an empty string comes back, so a
    // following find of the file name fails as well.
    ADD_FAILURE() << "no FileError";
    return {};
  }
  // Declared before FName, which is built from it, so the folder exists before the name is taken.
  TempFolder FFolder;
  std::string FName = FFolder.File("data.bin");
};

TEST_F(FileStreamTest, CreateEmptiesAndPositionedTransfersAreWhole) {
  // Written first so the zero Size below shows that Create empties an existing file.
  WriteFileBytes(FName, "old contents");
  FileStream f = FileStream::Create(FName);
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(f.Size(), 0);
  ASSERT_TRUE(f.WriteAt(4, "abcd", 4));  // the gap before reads as zeros
  ASSERT_TRUE(f.WriteAt(0, "wxyz", 4));
  // The writes cover bytes 0 to 4 and 4 to 8, so the size is 8.
  EXPECT_EQ(f.Size(), 8);
  char buffer[8] = {};
  // Offset 2 for 6 bytes spans "yz" of the second write and all of "abcd".
  ASSERT_TRUE(f.ReadAt(2, buffer, 6));
  EXPECT_EQ(std::string(buffer, 6), "yzabcd");
  EXPECT_FALSE(f.ReadAt(6, buffer, 4));  // only 2 bytes left
  EXPECT_FALSE(f.ReadAt(-1, buffer, 1));
  EXPECT_FALSE(f.WriteAt(-1, buffer, 1));
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  // After Close, reads fail and Size reports -1.
  EXPECT_FALSE(f.ReadAt(0, buffer, 1));
  EXPECT_EQ(f.Size(), -1);
  EXPECT_EQ(ReadFileBytes(FName), "wxyzabcd");
}

TEST_F(FileStreamTest, FailuresNameTheFile) {
  const std::string missing = FFolder.File("missing.pbin");
  EXPECT_NE(ErrorOf([&] { (void)FileStream::OpenRead(missing); }).find(missing), std::string::npos);
  std::filesystem::create_directory(FFolder.File("folder"));
  EXPECT_NE(ErrorOf([&] { (void)FileStream::OpenRead(FFolder.File("folder")); }).find("folder"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { (void)FileStream::Create(FFolder.File("none/x")); }).find("none/x"),
            std::string::npos);
  // The name in the error is the exact path passed, not just text that contains it.
  try {
    (void)FileStream::OpenRead(missing);
  } catch (const FileError& e) {
    EXPECT_EQ(e.FileName(), missing);
  }
}

TEST_F(FileStreamTest, CreateNewNeverTouchesWhatExists) {
  FileStream fresh = FileStream::CreateNew(FName);
  EXPECT_EQ(fresh.Size(), 0);
  ASSERT_TRUE(fresh.WriteAt(0, "new", 3));
  // Locked while written, like every file this program writes.
  EXPECT_NE(ErrorOf([&] { (void)FileStream::OpenRead(FName); }).find(FName), std::string::npos);
  fresh.Close();

  const std::string folder = FFolder.File("folder");
  std::filesystem::create_directory(folder);
  for (const std::string& taken : {FName, folder})
    EXPECT_THROW((void)FileStream::CreateNew(taken), platform::FileExistsError) << taken;
  EXPECT_EQ(ReadFileBytes(FName), "new");
  // A name that cannot be created for another reason is a plain FileError.
  try {
    (void)FileStream::CreateNew(FFolder.File("none/x"));
    ADD_FAILURE() << "no FileError";
  } catch (const platform::FileExistsError&) {
    ADD_FAILURE() << "reported as taken";
  } catch (const FileError& e) {
    EXPECT_EQ(e.FileName(), FFolder.File("none/x"));
  }
}

// A writer refuses both readers and other writers; readers refuse writers.
TEST_F(FileStreamTest, WriterExcludesOthersUntilClosed) {
  FileStream writer = FileStream::Create(FName);
  EXPECT_NE(ErrorOf([&] { (void)FileStream::OpenRead(FName); }).find(FName), std::string::npos);
  EXPECT_NE(ErrorOf([&] { (void)FileStream::Create(FName); }).find(FName), std::string::npos);
  ASSERT_TRUE(writer.WriteAt(0, "1234", 4));
  // Moving keeps the one handle and its lock.
  FileStream moved = std::move(writer);
  // The moved-from stream reports itself closed while the handle lives on in moved.
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_NE(ErrorOf([&] { (void)FileStream::OpenRead(FName); }).find(FName), std::string::npos);
  moved.Close();

  FileStream reader1 = FileStream::OpenRead(FName);
  FileStream reader2 = FileStream::OpenRead(FName);  // readers share
  EXPECT_EQ(reader2.Size(), 4);
  EXPECT_NE(ErrorOf([&] { (void)FileStream::Create(FName); }).find(FName), std::string::npos);
  EXPECT_EQ(ReadFileBytes(FName), "1234");  // the refused Create did not empty it
}

TEST_F(FileStreamTest, CopyToMovesAWholeRange) {
  std::string bytes;
  // The i/256 term shifts the repeating 7i pattern each 256 bytes, so a range copied from a wrong
  // offset is likely to mismatch.
  for (int i = 0; i < 300000; ++i)
    bytes += static_cast<char>(i * 7 + i / 256);
  WriteFileBytes(FName, bytes);
  const FileStream source = FileStream::OpenRead(FName);
  // The same file system copies in the kernel; tmpfs, where there is one, through a buffer.
  std::vector<std::string> targets{FFolder.File("copy.bin")};
  if (std::filesystem::is_directory("/dev/shm"))
    targets.push_back("/dev/shm/" + FFolder.Path().filename().string() + "-copy.bin");
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    {
      FileStream dest = FileStream::Create(target);
      ASSERT_TRUE(dest.WriteAt(0, "head", 4));
      // Reading the checks below, this copies 250000 bytes from source offset 1000 to destination
      // offset 4, just after "head".
      EXPECT_TRUE(source.CopyTo(dest, 1000, 4, 250000));
      EXPECT_FALSE(source.CopyTo(dest, 299990, 250004, 20));  // only 10 bytes left in the source
      EXPECT_FALSE(source.CopyTo(dest, -1, 0, 1));
    }
    // The block has closed dest before the copy is read back.
    const std::string copied = ReadFileBytes(target);
    EXPECT_EQ(copied.substr(0, 4), "head");
    EXPECT_TRUE(copied.substr(4, 250000) == bytes.substr(1000, 250000));
    // The /dev/shm copy lies outside the temporary folder, so it is deleted here.
    platform::DeleteFile(target);
  }
}

TEST_F(FileStreamTest, ExistenceAndDeletion) {
  EXPECT_FALSE(platform::FileExists(FName));
  WriteFileBytes(FName, "x");
  EXPECT_TRUE(platform::FileExists(FName));
  EXPECT_FALSE(platform::FileExists(FFolder.Path().string()));  // a folder is not a file
  EXPECT_TRUE(platform::DeleteFile(FName));
  EXPECT_FALSE(platform::FileExists(FName));
  EXPECT_TRUE(platform::DeleteFile(FName));  // already gone
}

// Writes to a file that has left its name go nowhere the user can find; the file tells so.
TEST_F(FileStreamTest, AFileThatLeftItsNameIsNoLongerAtIt) {
  namespace fs = std::filesystem;
  const fs::path folder = FFolder.Path() / "logs";
  const std::string name = (folder / "log.pbin").string();
  struct Case {
    const char* What;
    std::function<void()> Act;
    // Whether IsAtItsName should still hold after Act.
    bool AtItsName;
  };
  for (const Case& c : std::vector<Case>{
           {"left alone", [] {}, true},
           {"another name linked to it", [&] { fs::create_hard_link(name, folder / "b"); }, true},
           {"its folder removed", [&] { fs::remove_all(folder); }, false},
           {"the file removed", [&] { fs::remove(name); }, false},
           {"renamed away", [&] { fs::rename(name, folder / "moved"); }, false},
           {"replaced by another file",
            [&] {
              WriteFileBytes((folder / "new").string(), "x");
              fs::rename(folder / "new", name);
            },
            false},
           {"its folder replaced by a file",
            [&] {
              fs::remove_all(folder);
              WriteFileBytes(folder.string(), "x");
            },
            false},
       }) {
    SCOPED_TRACE(c.What);
    std::error_code ec;
    // The error code keeps the first round, where the folder does not exist yet, from throwing.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    FileStream file = FileStream::CreateNew(name);
    ASSERT_TRUE(file.WriteAt(0, "abcd", 4));
    c.Act();
    EXPECT_TRUE(file.WriteAt(4, "efgh", 4)) << "the system takes the write all the same";
    // A second hard link leaves the name on the same file; removal, renaming, or another file or
    // folder taking the path all part the open file from its name.
    EXPECT_EQ(file.IsAtItsName(), c.AtItsName);
    file.Close();
    // A closed stream is never at its name.
    EXPECT_FALSE(file.IsAtItsName());
  }
  fs::remove_all(folder);
}

TEST_F(FileStreamTest, AFileOnADiskUnmountedLazilyIsNoLongerAtItsName) {
  const std::string disk = FFolder.File("disk");
  std::filesystem::create_directories(disk);
  testsupport::TmpfsMount mount(disk, "1m");
  if (!mount.Mounted())
    GTEST_SKIP() << mount.Error();
  FileStream file = FileStream::CreateNew(disk + "/log.pbin");
  EXPECT_TRUE(file.IsAtItsName());
  // The file stays open across the unmount, and the write after it still succeeds.
  mount.Unmount();
  ASSERT_FALSE(mount.Mounted());
  EXPECT_TRUE(file.WriteAt(0, "abcd", 4));
  EXPECT_FALSE(file.IsAtItsName());
}

TEST_F(FileStreamTest, WriteWholeFileReplacesContents) {
  platform::WriteWholeFile(FName, "first");
  platform::WriteWholeFile(FName, "2nd");
  EXPECT_EQ(ReadFileBytes(FName), "2nd");
  EXPECT_THROW(platform::WriteWholeFile(FFolder.File("none/x"), "x"), FileError);
}

TEST(ProcessTest, ExecutablePathIsThisProgram) {
  // Compared against the canonical path, so links in the build folder do not make the paths
  // differ.
  const std::string expected =
      std::filesystem::canonical(std::filesystem::path(MONITOR_BINARY_DIR) / "test_platform");
  EXPECT_EQ(platform::ExecutablePath(), expected);
}

// Set by CountNotify so the test can see what reached the handler.
int gNotified = 0;
int gLastNumber = 0;
void CountNotify(int number) {
  ++gNotified;
  gLastNumber = number;
}

TEST(ErrorNotifyTest, ReachesTheInstalledHandlerOnly) {
  // Nothing reaches gNotified from this call, as the count of 1 below shows.
  platform::PostErrorNotify(platform::kErrorPageFileWrite);  // none installed: dropped
  platform::SetErrorNotifyHandler(&CountNotify);
  platform::PostErrorNotify(platform::kErrorPageFileWrite);
  platform::SetErrorNotifyHandler(nullptr);
  platform::PostErrorNotify(3);
  EXPECT_EQ(gNotified, 1);
  // The only number delivered is kErrorPageFileWrite, expected to be 9; the 3 posted after the
  // handler was removed never arrives.
  EXPECT_EQ(gLastNumber, 9);
}

}  // namespace
