#pragma once

#include "capture/uPeliData.h"
#include "capture/uVMPage.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The store's words for one scan, copied a page at a time: each copy holds the store's lock for
// one page only, so a long scan never keeps the capture thread waiting for more than that. Two
// pages are kept: the one being scanned and one for a pattern that runs on past it, so neither
// is copied twice while the scan moves on in either direction. The capture thread may append
// meanwhile; a page copy that ends before the store's newest word is completed when words past
// it are asked for. The copies say nothing about a store that has been cleared since: Reset
// before every scan.
class CWordReader {
 public:
  static constexpr std::int32_t kPageWords = CVMPage::kWords;

  CWordReader() = default;
  CWordReader(const CWordReader&) = delete;
  CWordReader& operator=(const CWordReader&) = delete;

  // The stored words of the page, from its first word to the newest one stored now; empty when
  // the page holds none yet. It stays valid until the next call of Page or Reset, and Fetch
  // leaves it alone.
  [[nodiscard]] std::span<const CaptureWord> Page(std::int32_t pageNumber);
  // The word at Index into W; false when Index is not below the store's count.
  [[nodiscard]] bool Fetch(std::int32_t index, CaptureWord& w);
  // Forgets every copy.
  void Reset();
  // The word at Index read from the store without a copy of its page; false when Index is not
  // below the store's count.
  [[nodiscard]] static bool ReadOne(std::int32_t index, CaptureWord& w);

 private:
  struct TSlot {
    std::int32_t Page = -1;
    std::int32_t Count = 0;
    std::vector<CaptureWord> Words;
  };

  [[nodiscard]] TSlot* Find(std::int32_t pageNumber);
  // The slot that Page handed out last is kept; the other one takes a new page.
  [[nodiscard]] TSlot& Take(std::int32_t pageNumber);
  static void Complete(TSlot& slot);
  static std::int32_t Read(std::int32_t index, std::int32_t count, CaptureWord* out);

  std::array<TSlot, 2> FSlots;
  std::size_t FPinned = 0;
};
