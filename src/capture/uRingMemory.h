#pragma once

#include "capture/uPeliData.h"

#include <array>
#include <cstdint>

// The last 1,048,576 words of a ring capture, in one fixed block inside the object, so that a
// ring view can run without end in bounded memory. It has no lock of its own: the normal sink
// adds to it and reads it out under the capture list's lock (see CLineItemHolder::Lock).
class CRingMemory {
 public:
  static constexpr std::int32_t kCapacity = 1048576;

  CRingMemory() = default;
  CRingMemory(const CRingMemory&) = delete;
  CRingMemory& operator=(const CRingMemory&) = delete;

  // The slots keep their words; only the counters start again.
  void Clear() {
    FCount = 0;
    FWriteIndex = 0;
  }
  void Add(CaptureWord w) {
    FWords[static_cast<std::size_t>(FWriteIndex)] = w;
    if (++FWriteIndex == kCapacity)
      FWriteIndex = 0;
    if (FCount < kCapacity)
      ++FCount;
  }
  // A physical slot, 0 to kCapacity - 1, not a position in arrival order; not bound-checked.
  [[nodiscard]] CaptureWord GetWord(std::int32_t slot) const {
    return FWords[static_cast<std::size_t>(slot)];
  }
  [[nodiscard]] static constexpr std::int32_t Capacity() { return kCapacity; }

  // Words held, 0 to kCapacity.
  std::int32_t FCount = 0;
  // The slot the next word goes to; once the ring is full, the slot of the oldest word.
  std::int32_t FWriteIndex = 0;
  // Left uninitialised: slots are read only once written.
  std::array<CaptureWord, kCapacity> FWords;
};

// Exists only while the ring view is on.
extern CRingMemory* gRingMemory;
