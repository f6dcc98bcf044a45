#pragma once

#include "capture/uPeliData.h"

#include <chrono>
#include <cstdint>

// The sink interface of the capture thread: every word the box reports that is not a filler.
class CLogAnalyzerSuper {
 public:
  virtual ~CLogAnalyzerSuper() = default;
  // The words the sink holds (for the long-time sink, the words of its current file).
  [[nodiscard]] virtual std::int32_t GetCount() = 0;
  virtual void AddData(CaptureWord w) = 0;
  // After every read of the box, also one that brought nothing: a quiet line still gives one
  // every few tenths of a second, so a sink can finish what waits without a clock per word.
  virtual void AfterRead(std::chrono::steady_clock::time_point /*now*/) {}
};
