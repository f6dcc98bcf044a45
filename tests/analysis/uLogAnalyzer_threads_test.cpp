#include "analysis/uLogAnalyzer.h"

#include "analysis/CaptureFixture.h"
#include "capture/uRingMemory.h"
#include "views/uDrawingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Each word carries its sequence number, scrambled into the 24-bit payload, and a kind that
// follows from the number, so every stored word tells where it came from and that it is whole.
// The feeder numbers its words modulo 2^23; the words of the capture file lie above.
constexpr std::uint32_t kMask = 0xFFFFFF;
constexpr std::uint32_t kFeedPeriod = 1U << 23;
constexpr std::uint32_t kFileWords = 70000;
// Ends a run that has gone wrong before it fills the memory.
constexpr std::uint64_t kMaxFed = 1ULL << 27;
// The feeder holds back while the store is this full: every rebuild, export and save reads the
// whole store, so without a bound a slow main thread (a sanitizer build on a busy machine)
// would fall further behind with every round.
constexpr std::int32_t kStoreBound = 1 << 21;
constexpr std::uint32_t kMultiplier = 0x9E3779;  // odd, so invertible modulo 2^24

constexpr std::uint32_t Inverse(std::uint32_t a) {
  std::uint32_t x = a;  // Newton's iteration; each step doubles the correct low bits
  for (int i = 0; i < 5; ++i)
    x *= 2 - a * x;
  return x & kMask;
}
static_assert((Inverse(kMultiplier) * kMultiplier & kMask) == 1);

std::uint8_t KindOf(std::uint32_t number) {
  const std::uint32_t h = (number * 2654435761U) >> 24;  // 0..255
  if (h < 180)
    return ckData;
  if (h < 210)
    return ckIdle;
  if (h < 220)
    return ckMinuteStamp;
  if (h < 230)
    return ckSecondStamp;
  return h < 245 ? ckFirmVersionReply : ckCmdForm;
}

CaptureWord WordOf(std::uint32_t number) {
  std::uint32_t x = number * kMultiplier & kMask;
  x ^= x >> 12;
  return uPeliData::MakeWord(static_cast<TCaptureKind>(KindOf(number)), x);
}

// The number a word was made from, or -1 when it is none that was made here.
std::int64_t NumberOf(CaptureWord w) {
  std::uint32_t x = w & kMask;
  x ^= x >> 12;
  const std::uint32_t number = x * Inverse(kMultiplier) & kMask;
  return KindOf(number) == uPeliData::KindOf(w) ? number : -1;
}

struct TSettings {
  TViewMode Mode;
  int NumOfCol;
  bool VisibleIdle;
  int IdleTime;
  bool VisibleTime;
};

const TSettings kSettings[] = {
    {TViewMode::Heap, 16, false, 1, false},
    {TViewMode::SeparateTarget, 16, true, 1 << 23, true},
    {TViewMode::Cr, 7, true, 1, false},
    {TViewMode::Lf, 0, false, 1, true},
    {TViewMode::SeparateTarget, 1, true, 1, false},
    {TViewMode::Heap, 3, true, 1 << 20, true},
    {TViewMode::Cr, 16, false, 1, true},
    {TViewMode::SeparateTarget, 5, true, 100, true},
};

class CaptureThreadsTest : public CaptureFixture {
 protected:
  void Apply(const TSettings& s) {
    FVars->ViewMode = s.Mode;
    FVars->NumOfCol = s.NumOfCol;
    FVars->SetVisibleIdle(s.VisibleIdle);
    FVars->SetIdleTime(s.IdleTime);
    FVars->SetVisibleTime(s.VisibleTime);
  }

  // What drawing does: copy the records, then read their words.
  void WalkLines() {
    const std::vector<TLineRecord> lines = Lines();
    const std::int32_t stored = gVMemory->Count();
    ASSERT_FALSE(lines.empty());
    // The empty line being filled starts at 0 until it takes a word.
    const bool lastIsFresh = lines.back().Count == 0 && lines.back().Last == 0;
    const std::size_t ordered = lines.size() - (lastIsFresh ? 1 : 0);
    for (std::size_t i = 0; i < ordered; ++i) {
      ASSERT_LE(lines[i].First, lines[i].Last) << i;
      ASSERT_LT(lines[i].Last, stored) << i;
      if (i + 1 < ordered) {
        ASSERT_LT(lines[i].Last, lines[i + 1].First) << i;
      }
    }
    for (std::size_t i = 0; i < lines.size(); i += lines.size() / 16 + 1) {
      std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(static_cast<std::int32_t>(i));
      ASSERT_TRUE(line.has_value());
      std::vector<std::string> rows;
      line->GetTextLines(rows);
      ASSERT_EQ(rows.size(), line->Count > 0 ? 2U : 0U);
    }
  }

  void RingRound(int& wrappedMerges, const std::atomic<bool>& feederDone) {
    auto ring = std::make_unique<CRingMemory>();
    gRingMemory = ring.get();
    FVars->DispMode = TDispMode::Ring;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
      {
        const std::unique_lock lock = gLineItemAnaHolder->MainLock();
        if (ring->FCount >= 3000)
          break;
      }
      if (feederDone || std::chrono::steady_clock::now() > deadline)
        break;
      std::this_thread::yield();
    }
    FVars->DispMode = TDispMode::Normal;
    gLogAnalyzer->MergeRing();
    // The mode was Normal before the merge took the lock, so the ring is no longer written.
    if (ring->FCount == CRingMemory::Capacity())
      ++wrappedMerges;
    gRingMemory = nullptr;
  }
};

TEST_F(CaptureThreadsTest, SinkKeepsStoreAndLinesInStepUnderConcurrentRebuilds) {
  std::vector<CaptureWord> file;
  for (std::uint32_t i = 0; i < kFileWords; ++i)
    file.push_back(WordOf(kFeedPeriod + i));
  WriteWords(Path("capture.pbin"), file);

  std::atomic<bool> stop{false};
  std::atomic<bool> feederDone{false};
  std::atomic<std::uint64_t> fed{0};
  std::thread feeder([&] {
    std::uint64_t seq = 0;
    while (!stop.load(std::memory_order_relaxed) && seq < kMaxFed) {
      if (gVMemory->Count() >= kStoreBound && FVars->DispMode.load() == TDispMode::Normal) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      gLogAnalyzer->AddData(WordOf(static_cast<std::uint32_t>(seq++ % kFeedPeriod)));
      fed.store(seq, std::memory_order_relaxed);
    }
    feederDone = true;
  });

  // Since the last clear or load: merges whose ring had wrapped and so lost words.
  int wrappedMerges = 0;
  bool fileAtStart = false;
  std::size_t settings = 0;
  for (int round = 0; round < 64; ++round) {
    switch (round % 8) {
      case 0:
      case 4:
        Apply(kSettings[settings++ % std::size(kSettings)]);
        gLogAnalyzer->Reanalyze();
        break;
      case 1:
        WalkLines();
        gHitStart = gVMemory->Count() / 2;
        gHitEnd = gHitStart + 3;
        EXPECT_GE(gLineItemAnaHolder->FindHitLine(), 0);
        break;
      case 2:
        RingRound(wrappedMerges, feederDone);
        break;
      case 3:
        CDrawingManager::ExportText(Path("export.txt"));
        break;
      case 5:
        if (round % 16 == 5) {
          gLogAnalyzer->Clear();
          fileAtStart = false;
        } else {
          gLogAnalyzer->LoadFromFile(Path("capture.pbin"));
          fileAtStart = true;
        }
        wrappedMerges = 0;
        break;
      case 6:
        WalkLines();
        break;
      case 7:
        gLogAnalyzer->SaveToFile(Path("saved.pbin"));
        break;
    }
    if (HasFatalFailure() || feederDone)
      break;
  }
  if (gVMemory->Count() >= kStoreBound / 2) {
    // Room for the words that arrive after the last rebuild.
    gLogAnalyzer->Clear();
    fileAtStart = false;
    wrappedMerges = 0;
  }
  Apply(kSettings[7]);
  gLogAnalyzer->Reanalyze();
  // Let words arrive after the last rebuild, so that they are split one by one again.
  const std::uint64_t after = fed.load() + 5000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (fed.load() < after && !feederDone && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  stop = true;
  feeder.join();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_LT(fed.load(), kMaxFed) << "the main thread made too little progress";

  // The store: the loaded file, if the capture was last loaded, then the fed words in order,
  // up to the last one; only a merge of a ring that wrapped may leave a gap.
  std::vector<CaptureWord> stored(static_cast<std::size_t>(gVMemory->Count()));
  ASSERT_EQ(gVMemory->ReadWords(0, gVMemory->Count(), stored.data()), gVMemory->Count());
  std::size_t at = 0;
  if (fileAtStart) {
    ASSERT_GE(stored.size(), file.size());
    for (; at < file.size(); ++at)
      ASSERT_EQ(stored[at], file[at]) << at;
  }
  int gaps = 0;
  std::int64_t previous = -1;  // unwrapped sequence number of the last word
  for (; at < stored.size(); ++at) {
    const std::int64_t number = NumberOf(stored[at]);
    ASSERT_GE(number, 0) << "changed word at " << at;
    ASSERT_LT(number, kFeedPeriod) << "file word after the file at " << at;
    std::int64_t seq = number;
    if (previous >= 0) {
      seq += previous - previous % kFeedPeriod;
      if (seq <= previous)
        seq += kFeedPeriod;
      if (seq != previous + 1)
        ++gaps;
    }
    previous = seq;
  }
  EXPECT_LE(gaps, wrappedMerges);
  ASSERT_GE(previous, 0);
  EXPECT_EQ(previous % kFeedPeriod, static_cast<std::int64_t>((fed.load() - 1) % kFeedPeriod));

  // The lines: every stored word given once, in order, exactly as a rebuild splits them now.
  {
    const std::unique_lock lock = gLineItemAnaHolder->MainLock();
    EXPECT_EQ(gNextWordIndex, gVMemory->Count());
    EXPECT_FALSE(gLineItemAnaHolder->FRebuilding);
  }
  WalkLines();
  const std::vector<TLineRecord> built = Lines();
  gLogAnalyzer->Reanalyze();
  EXPECT_EQ(built, Lines());
  std::cout << "fed " << fed.load() << " words, stored " << stored.size() << ", lines "
            << built.size() << "\n";
}

}  // namespace
