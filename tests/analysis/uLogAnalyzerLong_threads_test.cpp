#include "analysis/uLogAnalyzerLong.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;

constexpr std::int64_t kFull = CLogAnalyzerLong::kFileWords;
// Ends a run that has gone wrong before it fills the disk.
constexpr std::uint32_t kMaxFed = 1U << 26;
constexpr auto kBound = std::chrono::seconds(120);

// The word numbered i is i itself, so a file tells which words it holds.
std::vector<CaptureWord> Words(const std::string& bytes) {
  std::vector<CaptureWord> words(bytes.size() / 4);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < words.size(); ++i, p += 4)
    words[i] = p[0] | p[1] << 8 | p[2] << 16 | static_cast<CaptureWord>(p[3]) << 24;
  return words;
}

// Waits for done() while checking, as the timer would, what the main thread may read.
bool WaitReading(CLogAnalyzerLong& sink, const std::string& folder,
                 const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    const std::string name = sink.FileName();
    EXPECT_EQ(name.rfind(folder, 0), 0u) << name;
    EXPECT_EQ(name.size() >= 5 ? name.substr(name.size() - 5) : name, ".pbin");
    const std::int32_t count = sink.GetCount();
    EXPECT_GE(count, 0);
    EXPECT_LT(count, kFull);
    const std::int32_t files = sink.FileCount();
    EXPECT_GE(files, 0);
    EXPECT_LE(files, sink.FMaxFiles.load());
    EXPECT_FALSE(sink.FError);
    std::this_thread::yield();
  }
  return true;
}

// The words of the files named, in order; every file but the last is full, and only the last
// may be gone (a file that received nothing is deleted at the stop).
std::vector<CaptureWord> Contents(const std::vector<std::string>& names) {
  std::vector<CaptureWord> all;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    if (!std::filesystem::exists(names[i])) {
      EXPECT_TRUE(last) << names[i];
      continue;
    }
    const std::vector<CaptureWord> words = Words(ReadFileBytes(names[i]));
    if (!last) {
      EXPECT_EQ(static_cast<std::int64_t>(words.size()), kFull) << names[i];
    }
    all.insert(all.end(), words.begin(), words.end());
  }
  return all;
}

// The capture thread feeds numbered words without pause while the main thread reads the fields
// on every "tick", stops logging in the middle of a stream (and of a file, or a rotation) and
// starts it again. Every word that AddData took before the stop is in the files, in order and
// once, and the words between the stop and the next start are in none of them.
TEST(LogAnalyzerLongThreads, TheCaptureThreadFeedsWhileTheMainThreadReadsStopsAndStarts) {
  TempFolder temp;
  const std::string folder = temp.Path().string() + "/";
  CLogAnalyzerLong sink;
  sink.SetFolder(folder);
  sink.FMaxFiles = 100;
  sink.Start();

  std::atomic<std::uint32_t> fed{0};
  std::atomic<bool> quit{false};
  std::thread feeder([&] {
    for (std::uint32_t i = 0; i < kMaxFed && !quit.load(std::memory_order_relaxed); ++i) {
      sink.AddData(i);
      fed.store(i + 1, std::memory_order_release);
    }
  });

  // Two rotations, then a stop.
  EXPECT_TRUE(WaitReading(sink, folder, [&] { return sink.FileCount() >= 3; }));
  const std::uint32_t beforeStop = fed.load(std::memory_order_acquire);
  sink.Stop();
  const std::uint32_t afterStop = fed.load(std::memory_order_acquire);
  EXPECT_FALSE(sink.FActive);
  const std::vector<std::string> first = sink.Files();

  // Words that arrive after the stop find no file.
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (fed.load() < afterStop + 100000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  const std::uint32_t beforeStart = fed.load(std::memory_order_acquire);
  sink.Start();
  EXPECT_TRUE(WaitReading(sink, folder, [&] { return sink.GetCount() >= 100000; }));
  sink.Stop();
  quit = true;
  feeder.join();
  EXPECT_FALSE(sink.FError);

  const std::vector<CaptureWord> one = Contents(first);
  ASSERT_GE(one.size(), beforeStop);
  // The word in flight at the stop may have been taken before its count was published.
  ASSERT_LE(one.size(), afterStop + 1);
  for (std::size_t i = 0; i < one.size(); ++i)
    ASSERT_EQ(one[i], i) << "word " << i << " of the first start";

  const std::vector<std::string> all = sink.Files();
  ASSERT_GT(all.size(), first.size());
  const std::vector<CaptureWord> two = Contents(
      std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(first.size()), all.end()));
  ASSERT_GE(two.size(), 100000u);
  ASSERT_GE(two.front(), beforeStart);
  for (std::size_t i = 0; i < two.size(); ++i)
    ASSERT_EQ(two[i], two.front() + i) << "word " << i << " of the second start";
}

// A slow line: the capture thread hands over a word now and then and reports each read, as on a
// line that sends little. While logging runs, the words reach the file without a stop; a stop and
// a start in the middle of it lose nothing that was taken and write nothing twice.
TEST(LogAnalyzerLongThreads, ASlowLineIsWrittenWhileItRunsAndAcrossAStop) {
  TempFolder temp;
  const std::string folder = temp.Path().string() + "/";
  CLogAnalyzerLong sink;
  sink.SetFolder(folder);
  sink.Start();
  const std::string first = sink.FileName();

  std::atomic<std::uint32_t> fed{0};
  std::atomic<bool> quit{false};
  std::thread reader([&] {
    for (std::uint32_t i = 0; !quit.load(std::memory_order_relaxed); ++i) {
      sink.AddData(i);
      fed.store(i + 1, std::memory_order_release);
      sink.AfterRead(std::chrono::steady_clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto inFile = [](const std::string& name) {
    return std::filesystem::exists(name) ? std::filesystem::file_size(name) / 4 : 0;
  };
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  EXPECT_TRUE(waitFor([&] { return inFile(first) >= 50; }));
  EXPECT_TRUE(sink.FActive);
  sink.Stop();
  const std::uint32_t afterStop = fed.load(std::memory_order_acquire);
  sink.Start();
  const std::string second = sink.FileName();
  ASSERT_NE(second, first);
  EXPECT_TRUE(waitFor([&] { return inFile(second) >= 50; }));
  sink.Stop();
  quit = true;
  reader.join();
  EXPECT_FALSE(sink.FError);

  const std::vector<CaptureWord> one = Words(ReadFileBytes(first));
  ASSERT_GE(one.size(), 50u);
  ASSERT_LE(one.size(), afterStop + 1);
  for (std::size_t i = 0; i < one.size(); ++i)
    ASSERT_EQ(one[i], i) << "word " << i << " of the first start";
  const std::vector<CaptureWord> two = Words(ReadFileBytes(second));
  ASSERT_GE(two.size(), 50u);
  ASSERT_GT(two.front(), one.back());
  for (std::size_t i = 0; i < two.size(); ++i)
    ASSERT_EQ(two[i], two.front() + i) << "word " << i << " of the second start";
}

// The log folder removed while the capture thread feeds a slow line: the thread finds it within
// a second, the main thread sees the failure meanwhile, and no word is taken after it.
TEST(LogAnalyzerLongThreads, ALogFolderRemovedWhileTheCaptureThreadFeedsFailsTheLogging) {
  TempFolder temp;
  const std::filesystem::path logs = temp.Path() / "logs";
  std::filesystem::create_directories(logs);
  CLogAnalyzerLong sink;
  sink.SetFolder(logs.string() + "/");
  sink.Start();
  std::atomic<bool> quit{false};
  std::thread reader([&] {
    for (std::uint32_t i = 0; !quit.load(std::memory_order_relaxed); ++i) {
      sink.AddData(i);
      sink.AfterRead(std::chrono::steady_clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  EXPECT_TRUE(waitFor([&] { return sink.GetCount() >= 50; }));
  std::filesystem::remove_all(logs);
  EXPECT_TRUE(waitFor([&] { return sink.FError.load(); }));
  EXPECT_TRUE(sink.FActive);
  EXPECT_EQ(sink.GetCount(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(sink.GetCount(), 0);
  sink.Stop();
  quit = true;
  reader.join();
  EXPECT_TRUE(sink.FError);
  EXPECT_FALSE(std::filesystem::exists(logs));
}

}  // namespace
