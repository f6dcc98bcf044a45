/*
 * Keeps the list's last record in step with Current. Clear resets the word index and the hit, then
 * appends an empty record for Current. AddWord passes each word to Current, copies the line's
 * range and count into that record, and appends a new record when a line ends.
 */
#include "analysis/uLineItemAnaHolder.h"

#include <vector>

CLineItemAnaHolder* gLineItemAnaHolder = nullptr;

CLineItemAnaHolder::CLineItemAnaHolder() {
  Clear();
}

CLineItemAnaHolder::~CLineItemAnaHolder() {
  gNextWordIndex = 0;
  gHitStart = 0;
  gHitEnd = -1;
}

void CLineItemAnaHolder::Clear() {
  CLineItemHolder::Clear();
  gNextWordIndex = 0;
  gHitStart = 0;
  gHitEnd = -1;
  Current = CLineItemAna();
  // FCurrentRecord stays valid because chunks never move, and every Clear points it at the new
  // record.
  FCurrentRecord = &Append(Current.Record());
}

void CLineItemAnaHolder::AddWord(CaptureWord w) {
  std::optional<CLineItemAna> next = Current.Add(w);
  FCurrentRecord->First = Current.First;
  FCurrentRecord->Last = Current.Last;
  FCurrentRecord->Count = Current.Count;
  if (next) {
    Current = std::move(*next);
    FCurrentRecord = &Append(Current.Record());
  }
}

std::int32_t CLineItemAnaHolder::FindHitLine() const {
  constexpr std::int32_t kBatch = 4096;
  std::vector<TLineRecord> batch;
  for (std::int32_t at = 0;; at += kBatch) {
    CopyLines(at, kBatch, batch);
    if (batch.empty())
      return -1;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      if (CLineItemAna(batch[i]).IsAtOrAfterHit())
        return at + static_cast<std::int32_t>(i);
    }
  }
}
