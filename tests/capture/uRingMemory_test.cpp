/*
 * Drives CRingMemory, a fixed ring of 1048576 words, through filling, wrapping and Clear. Add
 * writes at FWriteIndex and advances it, wrapping to 0, while FCount stops at the capacity.
 * GetWord reads by slot rather than by age, so after a wrap the oldest word is at FWriteIndex.
 * Clear resets only the two counters.
 */
#include "capture/uRingMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::int32_t kCapacity = 1048576;

TEST(RingMemory, FillsThenWrapsOverTheOldestSlot) {
  auto ring = std::make_unique<CRingMemory>();
  EXPECT_EQ(CRingMemory::Capacity(), kCapacity);
  EXPECT_EQ(ring->FCount, 0);
  EXPECT_EQ(ring->FWriteIndex, 0);

  for (CaptureWord w = 0; w < 5; ++w)
    ring->Add(100 + w);
  EXPECT_EQ(ring->FCount, 5);
  EXPECT_EQ(ring->FWriteIndex, 5);
  EXPECT_EQ(ring->GetWord(0), 100U);
  EXPECT_EQ(ring->GetWord(4), 104U);

  for (CaptureWord w = 5; w < kCapacity; ++w)
    ring->Add(100 + w);
  // After exactly 1048576 adds the write index has wrapped back to 0.
  EXPECT_EQ(ring->FCount, kCapacity);
  EXPECT_EQ(ring->FWriteIndex, 0);
  EXPECT_EQ(ring->GetWord(kCapacity - 1), 100U + kCapacity - 1);

  for (CaptureWord w = 0; w < 7; ++w)
    ring->Add(7000000 + w);
  EXPECT_EQ(ring->FCount, kCapacity);
  EXPECT_EQ(ring->FWriteIndex, 7);
  EXPECT_EQ(ring->GetWord(6), 7000006U);
  // The oldest word is in the slot about to be overwritten.
  EXPECT_EQ(ring->GetWord(7), 107U);

  ring->Clear();
  EXPECT_EQ(ring->FCount, 0);
  EXPECT_EQ(ring->FWriteIndex, 0);
  // Slots keep their words; only the counters start again.
  EXPECT_EQ(ring->GetWord(7), 107U);
  ring->Add(1);
  EXPECT_EQ(ring->GetWord(0), 1U);
  EXPECT_EQ(ring->FCount, 1);
}

}  // namespace
