#include "analysis/uLineItemHolder.h"

#include <algorithm>

void CLineItemHolder::Clear() {
  FChunks.clear();
  FCount = 0;
  ++FGeneration;
}

std::int32_t CLineItemHolder::GetCount() const {
  std::lock_guard lock(FLock);
  return FCount;
}

std::optional<CLineItemAna> CLineItemHolder::GetItem(std::int32_t index) {
  std::lock_guard lock(FLock);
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
  std::lock_guard lock(FLock);
  from = std::max(from, 0);
  const std::int32_t n = from >= FCount ? 0 : std::clamp(count, 0, FCount - from);
  const std::int32_t end = from + n;
  out.resize(static_cast<std::size_t>(n));
  std::size_t to = 0;
  for (std::int32_t at = from; at < end;) {
    const std::int32_t inChunk = std::min(end - at, kChunkSize - (at & (kChunkSize - 1)));
    std::copy_n(&At(at), inChunk, out.begin() + static_cast<std::ptrdiff_t>(to));
    at += inChunk;
    to += static_cast<std::size_t>(inChunk);
  }
}

void CLineItemHolder::ClearComplete(std::int32_t from, std::int32_t to) {
  std::lock_guard lock(FLock);
  for (std::int32_t i = std::max(from, 0); i <= to && i < FCount; ++i)
    At(i).Complete = false;
}

TLineRecord& CLineItemHolder::Append(const TLineRecord& record) {
  if ((FCount & (kChunkSize - 1)) == 0)
    FChunks.emplace_back(new TLineRecord[kChunkSize]);
  TLineRecord& slot = At(FCount);
  slot = record;
  ++FCount;
  return slot;
}

void CLineItemHolder::StoreComplete(std::int32_t index, std::uint32_t generation, bool complete) {
  std::lock_guard lock(FLock);
  if (generation == FGeneration && index >= 0 && index < FCount)
    At(index).Complete = complete;
}
