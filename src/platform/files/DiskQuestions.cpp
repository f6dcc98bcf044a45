#include "platform/files/DiskQuestions.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace platform {
namespace {

std::atomic<std::uint64_t> gLateAnswers{0};

}  // namespace

std::uint64_t LateDiskAnswers() {
  return gLateAnswers.load();
}

namespace disk_detail {

// Never destroyed: a thread still blocked on a disk at the program's exit may take them later.
std::mutex& Lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::condition_variable& Answered() {
  static auto* answered = new std::condition_variable;
  return *answered;
}

void CountLateAnswer() {
  gLateAnswers.fetch_add(1);
}

bool RunDetached(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace disk_detail
}  // namespace platform
