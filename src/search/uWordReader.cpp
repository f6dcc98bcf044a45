/*
 * Copies the store's words into two page slots, so that a scan reads them without holding the
 * store's lock for long. Page and Fetch both look for a slot that already holds the page. If there
 * is none, they take the slot that the last Page call did not pin. Complete then tops the slot up
 * with words the capture thread appended since. Only Page moves the pin, and every store access
 * goes through Read.
 */
#include "search/uWordReader.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLineItemHolder.h"
#include "capture/uVMemory.h"

#include <optional>

// Pinning this slot makes the next Take for another page use the other slot, so the span handed
// out here survives Fetch calls that run past the page.
std::span<const CaptureWord> CWordReader::Page(std::int32_t pageNumber) {
  TSlot* slot = Find(pageNumber);
  if (slot == nullptr)
    slot = &Take(pageNumber);
  Complete(*slot);
  FPinned = static_cast<std::size_t>(slot - FSlots.data());
  return {slot->Words.data(), static_cast<std::size_t>(slot->Count)};
}

// The index splits as pageNumber * kPageWords + position. Unlike Page, Fetch leaves FPinned
// unchanged.
bool CWordReader::Fetch(std::int32_t index, CaptureWord& w) {
  const std::int32_t pageNumber = index / kPageWords;
  const std::int32_t position = index % kPageWords;
  TSlot* slot = Find(pageNumber);
  // Fast path: a copied slot that already reaches the position needs no look at the store's count.
  // Otherwise the count decides first, and the second test catches a Read that returned fewer
  // words than the count promised.
  if (slot == nullptr || position >= slot->Count) {
    if (index >= gVMemory->Count())
      return false;
    if (slot == nullptr)
      slot = &Take(pageNumber);
    Complete(*slot);
    if (position >= slot->Count)
      return false;
  }
  w = slot->Words[static_cast<std::size_t>(position)];
  return true;
}

void CWordReader::Reset() {
  for (TSlot& slot : FSlots) {
    slot.Page = -1;
    slot.Count = 0;
  }
  FPinned = 0;
}

CWordReader::TSlot* CWordReader::Find(std::int32_t pageNumber) {
  for (TSlot& slot : FSlots) {
    if (slot.Page == pageNumber)
      return &slot;
  }
  return nullptr;
}

CWordReader::TSlot& CWordReader::Take(std::int32_t pageNumber) {
  // FPinned is always 0 or 1, so this is the slot Page did not hand out last; after Reset that is
  // slot 1.
  TSlot& slot = FSlots[1 - FPinned];
  slot.Page = pageNumber;
  slot.Count = 0;
  return slot;
}

// Words already copied are kept, and only the part from slot.Count on is read. A page copied while
// it was still filling is therefore completed, not copied twice.
void CWordReader::Complete(TSlot& slot) {
  const std::int32_t first = slot.Page * kPageWords;
  // The count is read without the lock, so a page that has all its stored words costs no lock.
  if (slot.Count == kPageWords || gVMemory->Count() <= first + slot.Count)
    return;
  // The buffer is allocated on first use and survives Reset, which clears only Page and Count.
  if (slot.Words.empty())
    slot.Words.resize(kPageWords);
  // Count grows by what Read actually returned, which may be less than asked for.
  slot.Count += Read(first + slot.Count, kPageWords - slot.Count, slot.Words.data() + slot.Count);
}

bool CWordReader::ReadOne(std::int32_t index, CaptureWord& w) {
  return Read(index, 1, &w) == 1;
}

std::int32_t CWordReader::Read(std::int32_t index, std::int32_t count, CaptureWord* out) {
  // The capture thread holds back meanwhile, or it could keep the store's lock for long.
  std::optional<CLineItemHolder::TStoreTurn> turn;
  // The turn lives until the return, so it covers exactly one ReadWords call; without a holder the
  // store is read directly.
  if (gLineItemAnaHolder != nullptr)
    turn.emplace(*gLineItemAnaHolder);
  return gVMemory->ReadWords(index, count, out);
}
