#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How long a caller waits for a disk to answer. One that has not answered by then counts as
// not ready, and is not asked again, nor waited for, until it has answered; its late answer
// then goes to the next caller.
inline constexpr std::chrono::milliseconds kDiskAnswerWait{250};

// Grows each time a disk answers after its caller stopped waiting: a caller that left the disk
// out looks again once it has grown.
[[nodiscard]] std::uint64_t LateDiskAnswers();

namespace disk_detail {
// One lock and one signal for every question, so that a caller waits for all of its own at once.
std::mutex& Lock();
std::condition_variable& Answered();
void CountLateAnswer();
// Runs work on a thread of its own that nobody joins: a disk that never answers leaves it
// blocked, and the program's exit does not wait for it. False when no thread could be made.
bool RunDetached(std::function<void()> work);
}  // namespace disk_detail

// Questions of one kind to disks that may never answer (a network disk whose server is gone):
// each asked on a thread of its own, each caller waiting a short while only. Questions are
// told apart by their key (a path); an unanswered question is never asked twice. The object
// must outlive every thread it starts, so it is made once and never destroyed.
template <class T>
class DiskQuestions {
 public:
  using TAsk = std::function<T(const std::string& key)>;

  explicit DiskQuestions(TAsk ask) : FAsk(std::move(ask)) {}
  DiskQuestions(const DiskQuestions&) = delete;
  DiskQuestions& operator=(const DiskQuestions&) = delete;

  // The answers for keys, in their order; nullopt for a disk that did not answer within wait.
  std::vector<std::optional<T>> Ask(const std::vector<std::string>& keys,
                                    std::chrono::milliseconds wait = kDiskAnswerWait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<std::shared_ptr<Question>> asked;
    asked.reserve(keys.size());
    for (const std::string& key : keys)
      asked.push_back(Start(key));
    std::unique_lock lock(disk_detail::Lock());
    (void)disk_detail::Answered().wait_until(lock, deadline, [&] {
      for (const auto& q : asked) {
        if (q != nullptr && !q->Answer)
          return false;
      }
      return true;
    });
    std::vector<std::optional<T>> answers;
    answers.reserve(asked.size());
    for (const auto& q : asked) {
      if (q == nullptr) {
        answers.emplace_back();
        continue;
      }
      if (!q->Answer)
        q->GivenUp = true;
      answers.push_back(q->Answer);
    }
    return answers;
  }

  [[nodiscard]] std::optional<T> Ask(const std::string& key,
                                     std::chrono::milliseconds wait = kDiskAnswerWait) {
    return Ask(std::vector<std::string>{key}, wait).front();
  }

 private:
  struct Question {
    std::optional<T> Answer;
    bool GivenUp = false;  // a caller stopped waiting for it
  };

  // The question under key, asked now unless it is still open; nullptr for one that a caller
  // already gave up on (or that no thread could be made for): it is not waited for again.
  std::shared_ptr<Question> Start(const std::string& key) {
    const std::lock_guard lock(disk_detail::Lock());
    if (const auto open = FOpen.find(key); open != FOpen.end())
      return open->second->GivenUp ? nullptr : open->second;
    auto question = std::make_shared<Question>();
    // A slow disk's late answer serves the next caller, who would otherwise give up on it again.
    if (const auto late = FLate.find(key); late != FLate.end()) {
      question->Answer = std::move(late->second);
      FLate.erase(late);
      return question;
    }
    FOpen.emplace(key, question);
    const bool started = disk_detail::RunDetached([this, key, question] {
      T answer = FAsk(key);
      const std::lock_guard answered(disk_detail::Lock());
      question->Answer = std::move(answer);
      FOpen.erase(key);
      if (question->GivenUp) {
        FLate.insert_or_assign(key, *question->Answer);
        disk_detail::CountLateAnswer();
      }
      disk_detail::Answered().notify_all();
    });
    if (!started) {
      FOpen.erase(key);
      return nullptr;
    }
    return question;
  }

  const TAsk FAsk;
  // The questions not answered yet. Guarded by disk_detail::Lock().
  std::map<std::string, std::shared_ptr<Question>> FOpen;
  // The answers that came after their callers gave up, till the next caller takes them. Guarded
  // by disk_detail::Lock().
  std::map<std::string, T> FLate;
};

}  // namespace platform
