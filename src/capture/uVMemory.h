#pragma once

#include "capture/uPeliData.h"
#include "capture/uStrLib.h"
#include "capture/uVMPage.h"
#include "platform/files/FileStream.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The store's lock, held by every store operation, reading a word included, since reading can
// move pages between memory and the page file. It is the innermost lock of the system: while it
// is held the store calls nothing but file operations and the error notification, so any other
// lock may be held when it is taken. Re-entrant, so a holder may call store operations.
extern std::recursive_mutex gVMemoryLock;

// The paged word store: every word of the capture in order, however long it grows. Besides the
// page being filled at most ten pages stay in memory; the rest live in the page file.
class CVMemory {
 public:
  static constexpr int kMaxLoadedPages = 10;
  // Byte positions are kept in 32 bits, so the page file ends at 2 GiB.
  static constexpr std::int32_t kMaxPages = 16384;
  static constexpr std::int32_t kMaxWords = kMaxPages * CVMPage::kWords;

  // Creates or empties the page file; raises platform::FileError when it cannot. maxPages is the
  // page file's capacity in pages, the store's capacity with it.
  explicit CVMemory(const std::string& tempFileName, std::int32_t maxPages = kMaxPages);
  ~CVMemory();
  CVMemory(const CVMemory&) = delete;
  CVMemory& operator=(const CVMemory&) = delete;

  // False when the store is full: it takes no word beyond what the page file can hold, so that
  // a saved capture can be read back whole. The word that fills the store (or, after a load up
  // to the limit, the first word refused) raises WriteError and posts the page-file failure, as
  // a failed eviction does; the flag then stays until Clear.
  bool Add(CaptureWord w);
  // The caller passes 0 <= index < FCount.
  [[nodiscard]] CaptureWord GetWord(std::int32_t index);
  // Copies up to count words from index on into out, page by page under one lock; returns the
  // number copied (fewer at the end of the store).
  std::int32_t ReadWords(std::int32_t index, std::int32_t count, CaptureWord* out);
  void Clear();
  // Raises platform::FileError when the file cannot be created. False when a page could not be
  // written, so the file holds only the pages before it.
  bool SaveToFile(const std::string& fileName);
  // Raises platform::FileError when the file cannot be opened; the store is then empty. False
  // when not every word of the file was taken: a page could not be copied into the page file, or
  // the file holds more words than the page file can.
  bool LoadFromFile(const std::string& fileName);

  [[nodiscard]] std::int32_t Count() const { return FCount.load(std::memory_order_acquire); }
  [[nodiscard]] bool WriteError() const { return FWriteError.load(std::memory_order_relaxed); }
  [[nodiscard]] const std::string& TempFileName() const { return FTempFileName; }
  [[nodiscard]] std::int32_t MaxWords() const { return FMaxPages * CVMPage::kWords; }

  // The page layout, for inspection under gVMemoryLock.
  [[nodiscard]] std::int32_t PageCount() const { return static_cast<std::int32_t>(FPages.size()); }
  [[nodiscard]] const CVMPage& Page(std::int32_t pageNumber) const {
    return *FPages[static_cast<std::size_t>(pageNumber)];
  }
  [[nodiscard]] const CVMPage* CurrentPage() const { return FCurrentPage; }
  // The queued pages, oldest first.
  [[nodiscard]] std::vector<const CVMPage*> LoadedPages() const { return FLoadedPages.Items(); }

  // Read without the lock by other threads; raised only once the word is stored.
  std::atomic<bool> FWriteError{false};
  std::atomic<std::int32_t> FCount{0};

 private:
  void NewPage();
  void ReportFull();
  CVMPage* GetPage(std::int32_t pageNumber);
  void MarkLoaded(CVMPage* page);

  std::vector<std::unique_ptr<CVMPage>> FPages;
  CVMPage* FCurrentPage = nullptr;
  CFifo<CVMPage> FLoadedPages;
  std::string FTempFileName;
  platform::FileStream FTempStream;
  std::int32_t FNextOffset = 0;
  std::int32_t FMaxPages;
  // The store is full and has said so; Clear resets it.
  bool FFullReported = false;
};

extern CVMemory* gVMemory;
