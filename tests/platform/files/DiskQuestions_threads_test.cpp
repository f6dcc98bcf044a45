#include "platform/files/DiskQuestions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Disks that answer with the length of their name, one of them only once it is let go.
struct Disks {
  std::mutex Lock;
  std::condition_variable Go;
  bool Released = false;
  std::atomic<int> Asked{0};

  int Answer(const std::string& name) {
    ++Asked;
    if (name == "silent") {
      std::unique_lock lock(Lock);
      Go.wait(lock, [this] { return Released; });
    }
    return static_cast<int>(name.size());
  }

  void Release() {
    const std::lock_guard lock(Lock);
    Released = true;
    Go.notify_all();
  }
};

// A disk that does not answer costs its callers one wait in all, holds up no other disk, and
// once it answers, its answer serves the next caller before the disk is asked again.
TEST(DiskQuestions, ADiskThatDoesNotAnswerIsWaitedForOnceAndItsLateAnswerIsKept) {
  // Both outlive the threads asked, as the program's own do.
  static Disks disks;
  static platform::DiskQuestions<int> questions(
      [](const std::string& name) { return disks.Answer(name); });

  // Long enough for the answering disks to answer however busy the machine (a sanitizer build
  // starts threads slowly); the silent one keeps the caller for all of it, once.
  const std::vector<std::optional<int>> first = questions.Ask({"silent", "usb", "home"}, 3s);
  EXPECT_EQ(first, (std::vector<std::optional<int>>{std::nullopt, 3, 4}));
  EXPECT_EQ(disks.Asked.load(), 3);
  // Not asked again while it has not answered, nor waited for: the other disks answer as ever.
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(questions.Ask("silent", 10s), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
  EXPECT_EQ(questions.Ask("usb", 10s), std::optional<int>(3));
  EXPECT_EQ(disks.Asked.load(), 4);

  const std::uint64_t late = platform::LateDiskAnswers();
  disks.Release();
  while (platform::LateDiskAnswers() == late)
    std::this_thread::sleep_for(1ms);
  // The late answer, without asking; the next time the disk is asked again.
  EXPECT_EQ(questions.Ask("silent", 0ms), std::optional<int>(6));
  EXPECT_EQ(disks.Asked.load(), 4);
  EXPECT_EQ(questions.Ask("silent", 10s), std::optional<int>(6));
  EXPECT_EQ(disks.Asked.load(), 5);
}

}  // namespace
