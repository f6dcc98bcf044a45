#pragma once

#include "analysis/uLineItem.h"
#include "analysis/uLineItemAna.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// An ordered list of display lines that owns them. Lines are kept as compact records in chunks
// that never move, so growing the list costs no copy while its lock is held and a record stays
// where it is for as long as the list is not cleared.
class CLineItemHolder {
 public:
  CLineItemHolder() = default;
  virtual ~CLineItemHolder() = default;
  CLineItemHolder(const CLineItemHolder&) = delete;
  CLineItemHolder& operator=(const CLineItemHolder&) = delete;

  // Frees every line and empties the list. The caller holds Lock() or uses the list alone.
  virtual void Clear();

  // The readers below take Lock() for one copy each.
  [[nodiscard]] std::int32_t GetCount() const;
  // A copy of the line at Index, linked back for CLineItemAna::SetComplete; nothing when Index
  // is at or past the end.
  [[nodiscard]] std::optional<CLineItemAna> GetItem(std::int32_t index);
  // Copies the records of up to Count lines from From on into Out (fewer at the end).
  void CopyLines(std::int32_t from, std::int32_t count, std::vector<TLineRecord>& out) const;
  // Clears the redraw flag of the existing lines From..To.
  void ClearComplete(std::int32_t from, std::int32_t to);

  // The capture lock, held by the sink (CLogAnalyzer) and by every reader of the list:
  // - The capture thread holds it for each word in AddData, across storing the word and giving
  //   it to the lines (or across adding it to the ring and the ring view), so a clear, load,
  //   re-split or merge sees every word whole or not at all, and a word that read the display
  //   mode under it is in the ring or the store before any such operation goes on.
  // - It guards the records, FRebuilding, CLineItemAnaHolder::Current, gNextWordIndex,
  //   CGlobalVars::PacketTarget, the contents of gRingMemory and the sink's routing to it.
  //   gRingMemory and gRingView are set before the display mode becomes Ring and freed only
  //   after CLogAnalyzer::MergeRing, which takes this lock once the mode has left Ring.
  // - A rebuild takes it only to clear the list and to catch up with the newest words; in
  //   between FRebuilding keeps the capture thread to storing words, and the main thread splits
  //   the stored words without it, being the only one then to touch the list.
  // - Readers take it for one copy of records; drawing and export read the words afterwards,
  //   under a TStoreTurn.
  // - Order: this lock, then the ring view's own lock if it has one, then gVMemoryLock, which is
  //   innermost. Nothing that holds gVMemoryLock takes this one.
  // - Neither mutex is fair, and a capture thread storing words back to back would win them
  //   again word after word. So the main thread takes this lock with MainLock and reads the
  //   store under a TStoreTurn: both ask the capture thread to hold back before its next word
  //   (GiveWay) and then wait only for the word it is storing; the capture thread in turn waits
  //   no longer than the main thread's copy. Take no MainLock inside a TStoreTurn.
  [[nodiscard]] std::mutex& Lock() const { return FLock; }
  // The capture lock for the main thread.
  [[nodiscard]] std::unique_lock<std::mutex> MainLock() const;
  // The capture thread's first step for each word, before it takes Lock().
  void GiveWay() const {
    if (FMainTurns.load(std::memory_order_relaxed) != 0)
      WaitForMainTurns();
  }

  // Holds the store's lock for the main thread's reads of the store, which the capture thread
  // would otherwise keep for long stretches.
  class TStoreTurn {
   public:
    explicit TStoreTurn(const CLineItemHolder& holder);
    ~TStoreTurn();
    TStoreTurn(const TStoreTurn&) = delete;
    TStoreTurn& operator=(const TStoreTurn&) = delete;

   private:
    const CLineItemHolder& FHolder;
  };

 protected:
  // For the owner of the list, under Lock() or alone.
  TLineRecord& Append(const TLineRecord& record);

 private:
  friend class CLineItemAna;
  static constexpr int kChunkShift = 12;
  static constexpr std::int32_t kChunkSize = 1 << kChunkShift;

  [[nodiscard]] TLineRecord& At(std::int32_t index) {
    return FChunks[static_cast<std::size_t>(index >> kChunkShift)][index & (kChunkSize - 1)];
  }
  [[nodiscard]] const TLineRecord& At(std::int32_t index) const {
    return FChunks[static_cast<std::size_t>(index >> kChunkShift)][index & (kChunkSize - 1)];
  }
  void StoreComplete(std::int32_t index, std::uint32_t generation, bool complete);
  void WaitForMainTurns() const;

  // What the capture thread touches for every word, on a cache line apart from the records,
  // which a re-split writes for every word meanwhile.
  alignas(64) mutable std::mutex FLock;
  mutable std::atomic<int> FMainTurns{0};

 public:
  // Set while the main thread re-splits the store: arriving words are then only stored, and the
  // rebuild catches up with them before it clears the flag. Guarded by Lock().
  bool FRebuilding = false;

 private:
  // Items: the lines in display order.
  alignas(64) std::vector<std::unique_ptr<TLineRecord[]>> FChunks;
  std::int32_t FCount = 0;
  // Raised by every Clear, so that a copy taken before cannot mark a line of the new list.
  std::uint32_t FGeneration = 0;
};
