#pragma once

#include "capture/uPeliData.h"

#include <cstdint>

// The sink interface of the capture thread: every word the box reports that is not a filler.
class CLogAnalyzerSuper {
 public:
  virtual ~CLogAnalyzerSuper() = default;
  // The words the sink holds (for the long-time sink, the words of its current file).
  [[nodiscard]] virtual std::int32_t GetCount() = 0;
  virtual void AddData(CaptureWord w) = 0;
};
