#include "capture/uVMemory.h"

#include "platform/system/ErrorNotify.h"

#include <algorithm>
#include <cstring>

std::recursive_mutex gVMemoryLock;
CVMemory* gVMemory = nullptr;

CVMemory::CVMemory(const std::string& tempFileName, std::int32_t maxPages)
    : FTempFileName(tempFileName), FMaxPages(std::clamp(maxPages, 1, kMaxPages)) {
  std::lock_guard lock(gVMemoryLock);
  FTempStream = platform::FileStream::Create(tempFileName);
  Clear();
}

CVMemory::~CVMemory() {
  std::lock_guard lock(gVMemoryLock);
  FTempStream.Close();
  FLoadedPages.Clear();
  FPages.clear();
}

bool CVMemory::Add(CaptureWord w) {
  std::lock_guard lock(gVMemoryLock);
  const std::int32_t count = FCount.load(std::memory_order_relaxed);
  // A store loaded up to its limit learns of it only here.
  if (count >= MaxWords()) {
    ReportFull();
    return false;
  }
  const bool full = FCurrentPage->Add(w);
  FCount.store(count + 1, std::memory_order_release);
  // Reported with the last word that fits, so that the sink drops the next one already.
  if (count + 1 == MaxWords())
    ReportFull();
  if (full) {
    MarkLoaded(FCurrentPage);
    NewPage();
  }
  return true;
}

void CVMemory::ReportFull() {
  if (FFullReported)
    return;
  FFullReported = true;
  // A failed eviction has already told the user that the page file takes no more.
  if (!FWriteError.exchange(true))
    platform::PostErrorNotify(platform::kErrorPageFileWrite);
}

CaptureWord CVMemory::GetWord(std::int32_t index) {
  std::lock_guard lock(gVMemoryLock);
  return GetPage(index / CVMPage::kWords)->GetWord(index % CVMPage::kWords);
}

std::int32_t CVMemory::ReadWords(std::int32_t index, std::int32_t count, CaptureWord* out) {
  std::lock_guard lock(gVMemoryLock);
  if (index < 0 || count <= 0)
    return 0;
  // In 64 bits: index + count may pass the 32-bit range.
  const auto end = static_cast<std::int32_t>(
      std::min<std::int64_t>(FCount.load(std::memory_order_relaxed), std::int64_t{index} + count));
  std::int32_t at = index;
  while (at < end) {
    CVMPage* page = GetPage(at / CVMPage::kWords);
    const std::int32_t position = at % CVMPage::kWords;
    const std::int32_t n = std::min(end - at, page->FCount - position);
    std::memcpy(out + (at - index), page->Words() + position, static_cast<std::size_t>(n) * 4);
    at += n;
  }
  return std::max(0, end - index);
}

void CVMemory::Clear() {
  std::lock_guard lock(gVMemoryLock);
  FCount.store(0, std::memory_order_release);
  FNextOffset = 0;
  FWriteError = false;
  FFullReported = false;
  FLoadedPages.Clear();
  FPages.clear();
  NewPage();
}

void CVMemory::NewPage() {
  FPages.push_back(std::make_unique<CVMPage>(FNextOffset, &FTempStream));
  FCurrentPage = FPages.back().get();
  FNextOffset += CVMPage::kWords;
}

CVMPage* CVMemory::GetPage(std::int32_t pageNumber) {
  CVMPage* page = FPages[static_cast<std::size_t>(pageNumber)].get();
  if (!page->FLoaded) {
    page->SwapIn();
    MarkLoaded(page);
  }
  return page;
}

void CVMemory::MarkLoaded(CVMPage* page) {
  FLoadedPages.Push(page);
  if (FLoadedPages.Count() <= kMaxLoadedPages)
    return;
  CVMPage* oldest = FLoadedPages.Pop();
  const bool failed = oldest->SwapOut();
  // A full store keeps the flag whatever later evictions do: it takes no more words.
  FWriteError = failed || FFullReported;
  // The failed page keeps its words in memory, outside the queue, until the store is cleared.
  if (failed)
    platform::PostErrorNotify(platform::kErrorPageFileWrite);
}

bool CVMemory::SaveToFile(const std::string& fileName) {
  std::lock_guard lock(gVMemoryLock);
  platform::FileStream file = platform::FileStream::Create(fileName);
  // A swapped-out page is copied from the page file as it lies there: bringing it into memory
  // first would cost a copy through the buffer and evictions, and change nothing in the file.
  for (const std::unique_ptr<CVMPage>& page : FPages) {
    if (page->SaveTo(file))
      return false;
  }
  return true;
}

bool CVMemory::LoadFromFile(const std::string& fileName) {
  std::lock_guard lock(gVMemoryLock);
  Clear();
  platform::FileStream file = platform::FileStream::OpenRead(fileName);
  const std::int64_t size = file.Size();
  const std::int64_t words = size < 0 ? 0 : size / 4;
  // Words beyond what the page file can hold are left in the file.
  std::int32_t remaining = static_cast<std::int32_t>(std::min<std::int64_t>(words, MaxWords()));
  std::int32_t loaded = 0;
  bool failed = false;
  while (remaining > 0) {
    const std::int32_t chunk = std::min(remaining, CVMPage::kWords);
    if (FCurrentPage->LoadFrom(file, chunk)) {
      FCurrentPage->FCount = 0;
      failed = true;
      break;
    }
    loaded += chunk;
    remaining -= chunk;
    if (remaining > 0)
      NewPage();
  }
  FCount.store(loaded, std::memory_order_release);
  if (failed)
    return false;
  // A part-filled last page is still in memory (LoadFrom keeps it) and stays out of the queue.
  if (FCurrentPage->FCount == CVMPage::kWords)
    NewPage();
  return loaded == words;
}
