/*
 * Keeps the display lines as records in chunks of 4096 that are allocated on demand and never
 * moved, guarded by one mutex that the main thread takes through MainLock. GetItem tags its copy
 * with index and generation, so SetComplete writes back through StoreComplete only while no Clear
 * has happened. FMainTurns counts the main thread's pending turns; while it is non-zero, the
 * capture thread waits in GiveWay before its next word, and TStoreTurn keeps it raised for the
 * whole read of the store.
 */
#include "analysis/uLineItemHolder.h"

#include "capture/uVMemory.h"

#include <algorithm>
#include <thread>

void CLineItemHolder::Clear() {
  FChunks.clear();
  FCount = 0;
  ++FGeneration;
}

std::int32_t CLineItemHolder::GetCount() const {
  const std::unique_lock lock = MainLock();
  return FCount;
}

std::optional<CLineItemAna> CLineItemHolder::GetItem(std::int32_t index) {
  const std::unique_lock lock = MainLock();
  if (index < 0 || index >= FCount)
    return std::nullopt;
  CLineItemAna line(At(index));
  line.FOwner = this;
  line.FIndex = index;
  line.FGeneration = FGeneration;
  return line;
}

void CLineItemHolder::CopyLines(std::int32_t from, std::int32_t count,
                                std::vector<TLineRecord>& out) const {
  const std::unique_lock lock = MainLock();
  from = std::max(from, 0);
  // A from at or past FCount gives an empty out, and a negative from counts as 0.
  const std::int32_t n = from >= FCount ? 0 : std::clamp(count, 0, FCount - from);
  const std::int32_t end = from + n;
  out.resize(static_cast<std::size_t>(n));
  std::size_t to = 0;
  for (std::int32_t at = from; at < end;) {
    // Copies at most to the end of the current chunk: with from 4090 and count 10, 6 records come
    // from the first chunk and 4 from the next.
    const std::int32_t inChunk = std::min(end - at, kChunkSize - (at & (kChunkSize - 1)));
    std::copy_n(&At(at), inChunk, out.begin() + static_cast<std::ptrdiff_t>(to));
    at += inChunk;
    to += static_cast<std::size_t>(inChunk);
  }
}

void CLineItemHolder::ClearComplete(std::int32_t from, std::int32_t to) {
  const std::unique_lock lock = MainLock();
  for (std::int32_t i = std::max(from, 0); i <= to && i < FCount; ++i)
    At(i).Complete = false;
}

TLineRecord& CLineItemHolder::Append(const TLineRecord& record) {
  // A new chunk is added whenever FCount is a multiple of the chunk size, e.g. at 0 and at 4096.
  if ((FCount & (kChunkSize - 1)) == 0)
    FChunks.emplace_back(new TLineRecord[kChunkSize]);
  TLineRecord& slot = At(FCount);
  slot = record;
  ++FCount;
  return slot;
}

void CLineItemHolder::StoreComplete(std::int32_t index, std::uint32_t generation, bool complete) {
  const std::unique_lock lock = MainLock();
  if (generation == FGeneration && index >= 0 && index < FCount)
    At(index).Complete = complete;
}

namespace {

// Once a turn is up, the capture thread stops after the word it is storing, so the lock is free
// in a moment; waiting for it in the mutex instead would cost a wake-up for every copy.
template <typename TMutex>
void TakeAtTurn(TMutex& mutex) {
  constexpr int kYields = 1000;
  // Tries 1000 times with a yield between tries, expecting the capture thread to let go after one
  // word, and only then blocks in lock().
  for (int i = 0; !mutex.try_lock(); ++i) {
    if (i == kYields) {
      mutex.lock();
      return;
    }
    std::this_thread::yield();
  }
}

}  // namespace

std::unique_lock<std::mutex> CLineItemHolder::MainLock() const {
  // Raised before waiting, so that GiveWay stops the capture thread before its next word; lowered
  // once the lock is held, and the returned lock adopts it.
  FMainTurns.fetch_add(1, std::memory_order_relaxed);
  TakeAtTurn(FLock);
  FMainTurns.fetch_sub(1, std::memory_order_relaxed);
  return std::unique_lock(FLock, std::adopt_lock);
}

void CLineItemHolder::WaitForMainTurns() const {
  while (FMainTurns.load(std::memory_order_relaxed) != 0)
    std::this_thread::yield();
}

CLineItemHolder::TStoreTurn::TStoreTurn(const CLineItemHolder& holder) : FHolder(holder) {
  // Stays raised until the destructor, so the capture thread waits in GiveWay for the whole read
  // of the store.
  FHolder.FMainTurns.fetch_add(1, std::memory_order_relaxed);
  TakeAtTurn(gVMemoryLock);
}

CLineItemHolder::TStoreTurn::~TStoreTurn() {
  gVMemoryLock.unlock();
  FHolder.FMainTurns.fetch_sub(1, std::memory_order_relaxed);
}
