#pragma once

#include "analysis/uLogAnalyzerSuper.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <vector>

// A sink that keeps every word it is given, for a test to wait for and compare; it can fail on
// a chosen word to show what the capture thread does with a failing sink.
class RecordingSink : public CLogAnalyzerSuper {
 public:
  std::int32_t GetCount() override {
    std::lock_guard lock(FMutex);
    return static_cast<std::int32_t>(FWords.size());
  }

  void AddData(CaptureWord w) override {
    std::lock_guard lock(FMutex);
    if (FThrowAt != 0 && FWords.size() + 1 == FThrowAt)
      throw std::runtime_error("sink failed");
    FWords.push_back(w);
    FChanged.notify_all();
  }

  // Raises on the n-th word (1-based), which is then not kept.
  void ThrowAt(std::size_t n) {
    std::lock_guard lock(FMutex);
    FThrowAt = n;
  }

  bool WaitForCount(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, timeout, [&] { return FWords.size() >= n; });
  }

  [[nodiscard]] std::vector<CaptureWord> Words() {
    std::lock_guard lock(FMutex);
    return FWords;
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<CaptureWord> FWords;
  std::size_t FThrowAt = 0;
};
