#include "analysis/uLogAnalyzerLong.h"

#include "platform/text/LocalTime.h"
#include "support/TempFolder.h"
#include "support/TmpfsMount.h"

#include <gtest/gtest.h>
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

constexpr std::int64_t kFull = CLogAnalyzerLong::kFileWords;

// Distinct words over every byte value, so a word lost, doubled, moved or turned shows.
CaptureWord W(std::int64_t i) {
  return static_cast<CaptureWord>(i) * 2654435761u + 0x01020304u;
}

// Words first..last-1 as the log file holds them.
std::string Bytes(std::int64_t first, std::int64_t last) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>((last - first) * 4));
  for (std::int64_t i = first; i < last; ++i) {
    const CaptureWord w = W(i);
    for (int b = 0; b < 4; ++b)
      bytes += static_cast<char>(w >> (8 * b) & 0xFF);
  }
  return bytes;
}

// The clock of the tests: 2024-03-05 09:07:58 plus gTick seconds, the tick raised by gStep at
// every reading, so each file opened gets the next second unless the step is 0.
std::atomic<int> gTick{0};
std::atomic<int> gStep{1};
platform::TLocalTime TestTime() {
  const int s = 9 * 3600 + 7 * 60 + 58 + gTick.fetch_add(gStep.load());
  return {2024, 3, 5, s / 3600, s / 60 % 60, s % 60};
}

class LogAnalyzerLongTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTick = 0;
    gStep = 1;
    platform::SetLocalTimeSource(TestTime);
    FSink->SetFolder(FFolder);
  }
  void TearDown() override { platform::SetLocalTimeSource(nullptr); }

  // Words first..last-1 of the pattern.
  void Feed(std::int64_t first, std::int64_t last) {
    for (std::int64_t i = first; i < last; ++i)
      FSink->AddData(W(i));
  }
  [[nodiscard]] std::string Name(const std::string& stem) const { return FFolder + stem + ".pbin"; }
  [[nodiscard]] static bool Exists(const std::string& name) {
    return std::filesystem::exists(name);
  }
  [[nodiscard]] static std::int64_t Size(const std::string& name) {
    return static_cast<std::int64_t>(std::filesystem::file_size(name));
  }
  // The log files in the folder, by name.
  [[nodiscard]] std::vector<std::string> OnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FTemp.Path()))
      names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder FTemp;
  std::string FFolder = FTemp.Path().string() + "/";
  std::unique_ptr<CLogAnalyzerLong> FSink = std::make_unique<CLogAnalyzerLong>();
};

TEST_F(LogAnalyzerLongTest, CreatedIdle) {
  EXPECT_FALSE(FSink->FActive);
  EXPECT_FALSE(FSink->FError);
  EXPECT_EQ(FSink->FMaxFiles.load(), 10);
  EXPECT_EQ(FSink->GetCount(), 0);
  EXPECT_EQ(FSink->FileCount(), 0);
  EXPECT_EQ(FSink->FileName(), "");
  Feed(0, 5);  // no file: ignored
  EXPECT_EQ(FSink->GetCount(), 0);
  EXPECT_TRUE(OnDisk().empty());
}

// Start, n words, Stop: the files, their contents and the counts.
struct TRunCase {
  std::int64_t Words;
  std::vector<std::int64_t> FileWords;  // of the files on disk, in order
  std::int32_t FileCount;
  std::int32_t LastCount;  // GetCount after the stop
  std::size_t Opened;      // files opened, the last one's name being the current name
};

class LogAnalyzerLongRun : public LogAnalyzerLongTest,
                           public ::testing::WithParamInterface<TRunCase> {};

TEST_P(LogAnalyzerLongRun, FilesHoldExactlyTheWordsFed) {
  const TRunCase& c = GetParam();
  FSink->Start();
  EXPECT_TRUE(FSink->FActive);
  EXPECT_EQ(FSink->FileName(), Name("2024-03-05-090758"));
  Feed(0, c.Words);
  FSink->Stop();
  EXPECT_FALSE(FSink->FActive);
  EXPECT_FALSE(FSink->FError);
  EXPECT_EQ(FSink->FileCount(), c.FileCount);
  EXPECT_EQ(FSink->GetCount(), c.LastCount);

  // One second later for each file; a last file that received nothing is gone.
  const std::vector<std::string> stems{"2024-03-05-090758", "2024-03-05-090759",
                                       "2024-03-05-090800", "2024-03-05-090801"};
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < c.FileWords.size(); ++i)
    expected.push_back(Name(stems[i]));
  ASSERT_EQ(OnDisk(), expected);
  std::int64_t first = 0;
  for (std::size_t i = 0; i < c.FileWords.size(); ++i) {
    EXPECT_TRUE(ReadFileBytes(expected[i]) == Bytes(first, first + c.FileWords[i])) << i;
    first += c.FileWords[i];
  }
  EXPECT_EQ(FSink->FileName(), Name(stems[c.Opened - 1]));
  // The files kept are those on disk: one without a word counts for nothing.
  EXPECT_EQ(FSink->Files(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LogAnalyzerLongRun,
    ::testing::Values(TRunCase{0, {}, 0, 0, 1},  // created, and deleted at the stop
                      TRunCase{10, {10}, 1, 10, 1}, TRunCase{4095, {4095}, 1, 4095, 1},
                      TRunCase{4096, {4096}, 1, 4096, 1}, TRunCase{4097, {4097}, 1, 4097, 1},
                      TRunCase{kFull - 1, {kFull - 1}, 1, kFull - 1, 1},
                      // the second file, opened at the last word of the first, stays empty
                      TRunCase{kFull, {kFull}, 1, 0, 2}, TRunCase{kFull + 1, {kFull, 1}, 2, 1, 2},
                      TRunCase{2 * kFull + 5, {kFull, kFull, 5}, 3, 5, 3}));

TEST_F(LogAnalyzerLongTest, BufferIsWrittenEvery4096WordsAndCountedBefore) {
  FSink->Start();
  const std::string file = FSink->FileName();
  Feed(0, 4095);
  EXPECT_EQ(FSink->GetCount(), 4095);
  EXPECT_EQ(Size(file), 0);  // all still buffered
  Feed(4095, 4096);
  EXPECT_EQ(Size(file), 16384);
  Feed(4096, 4100);
  EXPECT_EQ(FSink->GetCount(), 4100);
  EXPECT_EQ(Size(file), 16384);
  FSink->Stop();
  EXPECT_EQ(ReadFileBytes(file), Bytes(0, 4100));
  // Words after the stop (a last block of the capture thread) are ignored.
  Feed(4100, 4200);
  EXPECT_EQ(FSink->GetCount(), 4100);
  EXPECT_EQ(ReadFileBytes(file), Bytes(0, 4100));
}

// Reads of the capture thread, each bringing some words (or none) and followed by AfterRead at
// its time: what the file holds after each read.
struct TRead {
  int AtMs;            // since the first read
  std::int64_t Words;  // brought by this read
  std::int64_t Bytes;  // in the file afterwards
};
struct TWaitCase {
  const char* Name;
  std::vector<TRead> Reads;
};

TEST_F(LogAnalyzerLongTest, BufferedWordsAreWrittenOnceTheyHaveWaitedASecond) {
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  for (const TWaitCase& c : std::vector<TWaitCase>{
           {"a short packet, then a quiet line",
            {{0, 10, 0}, {100, 0, 0}, {999, 0, 0}, {1000, 0, 40}, {1100, 0, 40}, {5000, 0, 40}}},
           {"a word every 300 ms",
            {{0, 1, 0},
             {300, 1, 0},
             {600, 1, 0},
             {900, 1, 0},
             {1200, 1, 20},
             {1500, 1, 20},
             {2100, 1, 20},
             {2500, 0, 28}}},
           // The clock starts at the first read that finds words waiting, not at their arrival.
           {"words before the first read", {{0, 0, 0}, {2000, 7, 0}, {2999, 0, 0}, {3000, 0, 28}}},
           // A full buffer is written at once and starts the wait afresh for the words after it.
           {"a full buffer between",
            {{0, 4000, 0},
             {900, 106, 16384},
             {1000, 0, 16384},
             {1899, 0, 16384},
             {1900, 0, 16424}}},
           {"full speed: only whole buffers",
            {{0, 1024, 0},
             {1, 1024, 0},
             {2, 1024, 0},
             {3, 1024, 16384},
             {4, 1024, 16384},
             {5, 3072, 32768},
             {6, 512, 32768}}},
           {"nothing to write", {{0, 0, 0}, {1000, 0, 0}, {3000, 0, 0}}},
       }) {
    SCOPED_TRACE(c.Name);
    CLogAnalyzerLong sink;
    sink.SetFolder(FFolder);
    sink.Start();
    const std::string file = sink.FileName();
    std::int64_t fed = 0;
    for (const TRead& r : c.Reads) {
      SCOPED_TRACE(r.AtMs);
      for (std::int64_t i = 0; i < r.Words; ++i, ++fed)
        sink.AddData(W(fed));
      sink.AfterRead(t0 + std::chrono::milliseconds(r.AtMs));
      ASSERT_EQ(Size(file), r.Bytes);
    }
    EXPECT_FALSE(sink.FError);
    // What waits is written at the stop, after the words written before.
    sink.Stop();
    if (fed > 0) {
      EXPECT_TRUE(ReadFileBytes(file) == Bytes(0, fed));
    }
  }
}

TEST_F(LogAnalyzerLongTest, RotatesAtTheLastWordOfAFile) {
  FSink->Start();
  Feed(0, kFull - 1);
  EXPECT_EQ(FSink->GetCount(), kFull - 1);
  EXPECT_EQ(FSink->FileCount(), 1);
  const std::string first = FSink->FileName();
  Feed(kFull - 1, kFull);
  // The full file is written and closed, the next one open and empty; it is kept from its first
  // word on.
  EXPECT_EQ(FSink->GetCount(), 0);
  EXPECT_EQ(FSink->FileCount(), 1);
  EXPECT_EQ(FSink->FileName(), Name("2024-03-05-090759"));
  EXPECT_EQ(Size(first), CLogAnalyzerLong::kFileBytes);
  EXPECT_EQ(Size(FSink->FileName()), 0);
  EXPECT_TRUE(ReadFileBytes(first) == Bytes(0, kFull));
  Feed(kFull, kFull + 1);
  EXPECT_EQ(FSink->FileCount(), 2);
  EXPECT_EQ(FSink->Files(), (std::vector<std::string>{first, FSink->FileName()}));
  FSink->Stop();
}

TEST_F(LogAnalyzerLongTest, KeepsTheNewestNamesAndDeletesTheOldestFile) {
  FSink->FMaxFiles = 2;
  FSink->Start();
  Feed(0, 2 * kFull);
  // The third file is open but holds nothing yet: both full files stay.
  EXPECT_EQ(FSink->FileName(), Name("2024-03-05-090800"));
  EXPECT_EQ(FSink->Files(),
            (std::vector<std::string>{Name("2024-03-05-090758"), Name("2024-03-05-090759")}));
  EXPECT_TRUE(Exists(Name("2024-03-05-090758")));
  // Its first word: the first file is deleted from the disk and from the list.
  Feed(2 * kFull, 2 * kFull + 1);
  EXPECT_EQ(FSink->FileCount(), 2);
  EXPECT_EQ(FSink->Files(),
            (std::vector<std::string>{Name("2024-03-05-090759"), Name("2024-03-05-090800")}));
  EXPECT_FALSE(Exists(Name("2024-03-05-090758")));
  Feed(2 * kFull + 1, 2 * kFull + 3);
  FSink->Stop();
  EXPECT_EQ(OnDisk(),
            (std::vector<std::string>{Name("2024-03-05-090759"), Name("2024-03-05-090800")}));
  EXPECT_TRUE(ReadFileBytes(Name("2024-03-05-090759")) == Bytes(kFull, 2 * kFull));
  EXPECT_EQ(ReadFileBytes(Name("2024-03-05-090800")), Bytes(2 * kFull, 2 * kFull + 3));
}

TEST_F(LogAnalyzerLongTest, NamesCountAcrossStartsAndFolders) {
  // Files of an earlier run are never deleted.
  const std::string earlier = Name("2024-03-05-080000");
  WriteFileBytes(earlier, "old");
  TempFolder other;
  FSink->FMaxFiles = 3;
  // Five starts: one word, none (deleted at its stop, not counted), one word in another folder,
  // two more.
  const std::vector<int> words{1, 0, 1, 1, 1};
  for (std::size_t i = 0; i < words.size(); ++i) {
    FSink->SetFolder(i == 2 ? other.Path().string() + "/" : FFolder);
    FSink->Start();
    Feed(static_cast<std::int64_t>(i), static_cast<std::int64_t>(i) + words[i]);
    FSink->Stop();
  }
  EXPECT_EQ(FSink->FileCount(), 3);
  EXPECT_EQ(FSink->Files(),
            (std::vector<std::string>{other.Path().string() + "/2024-03-05-090800.pbin",
                                      Name("2024-03-05-090801"), Name("2024-03-05-090802")}));
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{earlier, Name("2024-03-05-090801"),
                                                Name("2024-03-05-090802")}));
  EXPECT_EQ(ReadFileBytes(earlier), "old");
  EXPECT_EQ(ReadFileBytes(Name("2024-03-05-090802")), Bytes(4, 5));

  // A lower limit takes one name per new file, never the one just opened.
  FSink->FMaxFiles = 0;
  FSink->Start();
  Feed(10, 11);
  FSink->Stop();
  EXPECT_EQ(FSink->FileCount(), 3);
  EXPECT_TRUE(Exists(Name("2024-03-05-090803")));
  EXPECT_FALSE(Exists(other.Path().string() + "/2024-03-05-090800.pbin"));
}

// Starts whose file gets no word: more of them than files are kept, after a run that filled the
// list. None of them pushes a kept file out, and the next file with a word takes one place.
TEST_F(LogAnalyzerLongTest, StartsWithoutAWordKeepEveryFile) {
  WriteFileBytes(FTemp.File("plain"), "");
  struct Way {
    const char* Name;
    std::string Folder;
  };
  const std::vector<Way> ways{
      {"Start and Stop with no word", FFolder},
      {"a folder that is a file", FTemp.File("plain") + "/"},
      {"a folder that is missing", FTemp.File("missing") + "/"},
  };
  FSink->FMaxFiles = 2;
  FSink->Start();
  Feed(0, kFull + 3);
  FSink->Stop();
  const std::vector<std::string> kept{Name("2024-03-05-090758"), Name("2024-03-05-090759")};
  ASSERT_EQ(FSink->Files(), kept);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    FSink->SetFolder(way.Folder);
    for (int i = 0; i < 3; ++i) {
      FSink->Start();
      FSink->Stop();
    }
    EXPECT_EQ(FSink->FileCount(), 2);
    EXPECT_EQ(FSink->Files(), kept);
    ASSERT_EQ(OnDisk(), (std::vector<std::string>{kept[0], kept[1], FTemp.File("plain")}));
    EXPECT_TRUE(ReadFileBytes(kept[0]) == Bytes(0, kFull));
    EXPECT_EQ(ReadFileBytes(kept[1]), Bytes(kFull, kFull + 3));
  }
  FSink->SetFolder(FFolder);
  FSink->Start();
  const std::string next = FSink->FileName();
  Feed(0, 1);
  FSink->Stop();
  EXPECT_EQ(FSink->Files(), (std::vector<std::string>{kept[1], next}));
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{kept[1], next, FTemp.File("plain")}));
}

TEST_F(LogAnalyzerLongTest, ANameTakenInTheSameSecondGetsASuffix) {
  gStep = 0;  // every file opens in the same second
  WriteFileBytes(Name("2024-03-05-090758"), "earlier run");
  FSink->FMaxFiles = 1;
  // An empty file, deleted at its stop; the file of the earlier run is not touched.
  FSink->Start();
  FSink->Stop();
  EXPECT_EQ(FSink->FileName(), Name("2024-03-05-090758_002"));
  // The name "_002" is free on disk again: the new file takes the next one all the same, so the
  // files of one second sort in the order opened.
  FSink->Start();
  Feed(0, 3);
  FSink->Stop();
  EXPECT_EQ(FSink->FileName(), Name("2024-03-05-090758_003"));
  EXPECT_EQ(FSink->Files(), std::vector<std::string>{Name("2024-03-05-090758_003")});
  EXPECT_EQ(OnDisk(),
            (std::vector<std::string>{Name("2024-03-05-090758"), Name("2024-03-05-090758_003")}));
  EXPECT_EQ(ReadFileBytes(Name("2024-03-05-090758")), "earlier run");
  EXPECT_EQ(ReadFileBytes(Name("2024-03-05-090758_003")), Bytes(0, 3));
}

TEST_F(LogAnalyzerLongTest, FilesOpenedInOneSecondSortByNameInTheOrderOpened) {
  gStep = 0;  // every file opens in the same second
  FSink->FMaxFiles = 2;
  FSink->Start();
  Feed(0, 3 * kFull + 1);
  FSink->Stop();
  // The first name was deleted with its file when the third opened; the fourth does not take
  // it again, which would sort the newest file first.
  EXPECT_EQ(FSink->Files(), (std::vector<std::string>{Name("2024-03-05-090758_003"),
                                                      Name("2024-03-05-090758_004")}));
  std::vector<std::string> names = OnDisk();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, FSink->Files());
  EXPECT_EQ(ReadFileBytes(Name("2024-03-05-090758_004")), Bytes(3 * kFull, 3 * kFull + 1));
  // Ten and more in one second still sort in order.
  FSink->FMaxFiles = 20;
  FSink->Start();
  Feed(0, 8 * kFull);
  FSink->Stop();
  names = OnDisk();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.back(), Name("2024-03-05-090758_012"));
  EXPECT_EQ(ReadFileBytes(names.back()), Bytes(7 * kFull, 8 * kFull));
}

TEST_F(LogAnalyzerLongTest, AFolderThatCannotBeWrittenFailsTheStart) {
  WriteFileBytes(FTemp.File("plain"), "");
  for (const std::string& folder : {FTemp.File("missing") + "/", FTemp.File("plain") + "/"}) {
    SCOPED_TRACE(folder);
    gTick = 0;
    auto sink = std::make_unique<CLogAnalyzerLong>();
    sink->SetFolder(folder);
    sink->Start();
    // Failed: active with the error flag, so the next tick stops it and shows the message.
    EXPECT_TRUE(sink->FActive);
    EXPECT_TRUE(sink->FError);
    // The name is shown, but no file is kept.
    EXPECT_EQ(sink->FileCount(), 0);
    EXPECT_EQ(sink->FileName(), folder + "2024-03-05-090758.pbin");
    for (int i = 0; i < 100; ++i)
      sink->AddData(W(i));
    EXPECT_EQ(sink->GetCount(), 0);
    sink->Stop();
    EXPECT_FALSE(sink->FActive);
    EXPECT_TRUE(sink->FError);  // until the next start
    // A start in a folder that works clears it.
    sink->SetFolder(FFolder);
    sink->Start();
    EXPECT_FALSE(sink->FError);
    sink->Stop();
  }
}

using testsupport::FileSizeLimit;

TEST_F(LogAnalyzerLongTest, AFailedWriteKeepsWhatWasWrittenAndTakesNoMore) {
  std::string file;
  {
    const FileSizeLimit limit(2 * 16384);
    FSink->Start();
    file = FSink->FileName();
    Feed(0, 2 * 4096);
    EXPECT_FALSE(FSink->FError);
    Feed(2 * 4096, 3 * 4096);  // the third block does not fit
  }
  EXPECT_TRUE(FSink->FError);
  EXPECT_TRUE(FSink->FActive);
  EXPECT_EQ(FSink->GetCount(), 3 * 4096);
  Feed(3 * 4096, 3 * 4096 + 10);
  EXPECT_EQ(FSink->GetCount(), 3 * 4096);
  FSink->Stop();
  EXPECT_FALSE(FSink->FActive);
  EXPECT_TRUE(FSink->FError);
  EXPECT_EQ(ReadFileBytes(file), Bytes(0, 2 * 4096));
}

TEST_F(LogAnalyzerLongTest, AFailedWriteAtTheStopIsReported) {
  const std::string file = [&] {
    const FileSizeLimit limit(16384 + 100);
    FSink->Start();
    Feed(0, 4096 + 50);
    EXPECT_FALSE(FSink->FError);
    FSink->Stop();
    return FSink->FileName();
  }();
  EXPECT_TRUE(FSink->FError);
  EXPECT_FALSE(FSink->FActive);
  // The system took part of the last write; what it took is there, the file is kept.
  EXPECT_EQ(ReadFileBytes(file), Bytes(0, 4096 + 25));
}

// A log file that leaves its name while logging runs, at a slow line's pace: found at the next
// look of the capture thread, and from then on like a failed write, with nothing counted for it.
TEST_F(LogAnalyzerLongTest, AFileThatLeftItsNameIsFoundAtTheNextLookAndFailsTheLogging) {
  namespace fs = std::filesystem;
  const fs::path folder = FTemp.Path() / "logs";
  const std::string other = FTemp.File("other");
  struct Case {
    const char* What;
    std::function<void(const std::string& file)> Act;
    // Where the words written before the look are afterwards, and what the name holds.
    std::string Moved;
    std::string AtTheName;
  };
  for (const Case& c : std::vector<Case>{
           {"its folder removed", [&](const std::string&) { fs::remove_all(folder); }, "", ""},
           {"renamed away", [&](const std::string& file) { fs::rename(file, other); }, other, ""},
           {"replaced by another file",
            [&](const std::string& file) {
              WriteFileBytes(other, "kept");
              fs::rename(other, file);
            },
            "", "kept"},
       }) {
    SCOPED_TRACE(c.What);
    fs::create_directories(folder);
    const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    CLogAnalyzerLong sink;
    sink.SetFolder(folder.string() + "/");
    sink.Start();
    const std::string file = sink.FileName();
    for (std::int64_t i = 0; i < 10; ++i)
      sink.AddData(W(i));
    sink.AfterRead(t0);
    const auto written = t0 + CLogAnalyzerLong::kMaxWait;
    sink.AfterRead(written);
    ASSERT_EQ(Size(file), 40);
    c.Act(file);
    sink.AddData(W(10));
    // The look comes at its time, not at every read.
    sink.AfterRead(written + CLogAnalyzerLong::kCheckEvery / 2);
    EXPECT_FALSE(sink.FError);
    EXPECT_EQ(sink.GetCount(), 11);
    sink.AfterRead(written + CLogAnalyzerLong::kCheckEvery);
    EXPECT_TRUE(sink.FError);
    EXPECT_TRUE(sink.FActive);
    EXPECT_EQ(sink.GetCount(), 0);
    sink.AddData(W(11));
    EXPECT_EQ(sink.GetCount(), 0);
    sink.Stop();
    EXPECT_TRUE(sink.FError);
    // Nothing of the log stands under the name: it is no file kept.
    EXPECT_EQ(sink.FileCount(), 0);
    if (!c.Moved.empty()) {
      EXPECT_EQ(ReadFileBytes(c.Moved), Bytes(0, 10));
    }
    EXPECT_EQ(fs::exists(file), !c.AtTheName.empty());
    if (!c.AtTheName.empty()) {
      EXPECT_EQ(ReadFileBytes(file), c.AtTheName);
    }
    fs::remove_all(folder);
    fs::remove(other);
  }
}

// A stop before the look finds it too; whatever stands under the name then is left alone, also
// where the file received no word and would be deleted.
TEST_F(LogAnalyzerLongTest, AFileThatLeftItsNameIsFoundAtTheStop) {
  for (std::int64_t words : {0, 5}) {
    SCOPED_TRACE(words);
    FSink->Start();
    const std::string file = FSink->FileName();
    Feed(0, words);
    std::filesystem::remove(file);
    WriteFileBytes(file, "kept");
    FSink->Stop();
    EXPECT_TRUE(FSink->FError);
    EXPECT_EQ(FSink->GetCount(), 0);
    EXPECT_EQ(ReadFileBytes(file), "kept");
    std::filesystem::remove(file);
  }
}

// A file moved over the log file's name, found at a look or at the stop, is the user's: the files
// of later starts never push it out of the list and off the disk, and it counts as none of ours.
TEST_F(LogAnalyzerLongTest, AFileMovedOverTheLogFileIsNeverDeletedForIt) {
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  for (const bool atTheStop : {false, true}) {
    SCOPED_TRACE(atTheStop ? "found at the stop" : "found at a look");
    CLogAnalyzerLong sink;
    sink.SetFolder(FFolder);
    sink.FMaxFiles = 1;
    sink.Start();
    const std::string file = sink.FileName();
    sink.AddData(W(0));
    sink.AfterRead(t0);
    const std::string other = FTemp.File("other");
    WriteFileBytes(other, "kept");
    std::filesystem::rename(other, file);
    if (!atTheStop) {
      sink.AfterRead(t0 + CLogAnalyzerLong::kCheckEvery);
      EXPECT_TRUE(sink.FError);
    }
    sink.Stop();
    EXPECT_TRUE(sink.FError);
    EXPECT_EQ(sink.FileCount(), 0);
    for (std::int64_t i = 1; i <= 3; ++i) {
      sink.Start();
      sink.AddData(W(i));
      sink.Stop();
    }
    EXPECT_FALSE(sink.FError);
    EXPECT_EQ(sink.FileCount(), 1);
    EXPECT_EQ(ReadFileBytes(file), "kept");
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{file, sink.FileName()}));
    std::filesystem::remove(file);
    std::filesystem::remove(sink.FileName());
  }
}

// A file replaced just before it is full, before any look: the rotation finds it.
TEST_F(LogAnalyzerLongTest, AFileReplacedBeforeItsRotationFailsTheLogging) {
  FSink->FMaxFiles = 1;
  FSink->Start();
  const std::string file = FSink->FileName();
  Feed(0, kFull - 1);
  const std::string other = FTemp.File("other");
  WriteFileBytes(other, "kept");
  std::filesystem::rename(other, file);
  Feed(kFull - 1, kFull + 5);
  EXPECT_TRUE(FSink->FError);
  EXPECT_EQ(FSink->GetCount(), 0);
  EXPECT_EQ(FSink->FileCount(), 0);
  FSink->Stop();
  FSink->Start();
  Feed(0, 1);
  FSink->Stop();
  EXPECT_EQ(ReadFileBytes(file), "kept");
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{file, FSink->FileName()}));
}

// The disk of the log folder taken away under the open file, as a lazy unmount does.
TEST_F(LogAnalyzerLongTest, ALogFileWhoseDiskWentAwayFailsTheLogging) {
  const std::string disk = FTemp.File("disk");
  std::filesystem::create_directories(disk);
  testsupport::TmpfsMount mount(disk, "1m");
  if (!mount.Mounted())
    GTEST_SKIP() << mount.Error();
  const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  FSink->SetFolder(disk + "/");
  FSink->Start();
  FSink->AfterRead(t0);
  Feed(0, 10);
  mount.Unmount();
  FSink->AfterRead(t0 + CLogAnalyzerLong::kCheckEvery);
  EXPECT_TRUE(FSink->FError);
  EXPECT_EQ(FSink->GetCount(), 0);
  FSink->Stop();
}

TEST_F(LogAnalyzerLongTest, DestroyingWritesTheBufferedWords) {
  FSink->Start();
  const std::string file = FSink->FileName();
  Feed(0, 10);
  FSink.reset();
  EXPECT_EQ(ReadFileBytes(file), Bytes(0, 10));
}

TEST_F(LogAnalyzerLongTest, ASecondStartFinishesTheOpenFile) {
  FSink->Start();
  const std::string first = FSink->FileName();
  Feed(0, 7);
  FSink->Start();
  Feed(7, 9);
  FSink->Stop();
  EXPECT_EQ(ReadFileBytes(first), Bytes(0, 7));
  EXPECT_EQ(ReadFileBytes(FSink->FileName()), Bytes(7, 9));
  EXPECT_EQ(FSink->FileCount(), 2);
}

}  // namespace
