/*
 * Tests CVMemory, a store of capture words kept in pages of 32768 words and spilled to a page
 * file, each page at its own offset. Add fills the current page; a full page joins a
 * first-in-first-out queue of up to ten loaded pages, and the next full page pushes the head out
 * to the page file. A page is written there only if it was never saved before. GetWord brings an
 * evicted page back at the queue's tail, which evicts another page in turn. The tests also cover
 * Clear, byte-exact SaveToFile and LoadFromFile, ReadWords, the word limit, and write failures
 * provoked with FileSizeLimit, which the fixture counts through the error-notify handler.
 */
#include "capture/uVMemory.h"

#include "platform/files/FileStream.h"
#include "platform/system/ErrorNotify.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include "support/FileSizeLimit.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

// Words in one page; kPageBytes is the same page in bytes, at four bytes per word, and is also the
// stride of pages in the page file.
constexpr std::int32_t kPage = 32768;
constexpr std::int64_t kPageBytes = 131072;

// Distinct words, so that a word read from the wrong place shows.
CaptureWord W(std::int64_t i) {
  // The product wraps modulo 2^32, and the added 1 makes W(0) nonzero, so a real word differs from
  // the zero read out of a hole in a sparse file.
  return static_cast<CaptureWord>(i) * 2654435761u + 1u;
}
CaptureWord V(std::int64_t i) {
  // The complement differs from W at every index, so a page rewritten with V can be told from one
  // left holding W.
  return ~W(i);
}

CaptureWord WordAt(const std::string& bytes, std::int64_t index) {
  // The file is read as little-endian words; the top byte is widened before its shift, because an
  // int cannot hold it shifted by 24 for values from 0x80 up.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
  return static_cast<CaptureWord>(p[0] | p[1] << 8 | p[2] << 16 |
                                  static_cast<CaptureWord>(p[3]) << 24);
}

// Words first..last-1 of pattern f in the file's little-endian bytes.
std::string Serialise(std::int64_t first, std::int64_t last, CaptureWord (*f)(std::int64_t) = W) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>((last - first) * 4));
  for (std::int64_t i = first; i < last; ++i) {
    const CaptureWord w = f(i);
    for (int b = 0; b < 4; ++b)
      bytes += static_cast<char>(w >> (8 * b) & 0xFF);
  }
  return bytes;
}

std::atomic<int> gNotifications{0};
void CountNotification(int number) {
  // Other error numbers are ignored, so only page-file write failures are counted.
  if (number == platform::kErrorPageFileWrite)
    ++gNotifications;
}

using testsupport::FileSizeLimit;

class VMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts at zero notifications with this handler installed; TearDown removes it so
    // no later test reports into it.
    gNotifications = 0;
    platform::SetErrorNotifyHandler(&CountNotification);
  }
  void TearDown() override { platform::SetErrorNotifyHandler(nullptr); }

  static void Fill(CVMemory& store, std::int64_t first, std::int64_t last,
                   CaptureWord (*f)(std::int64_t) = W) {
    for (std::int64_t i = first; i < last; ++i)
      store.Add(f(i));
  }
  static void ExpectWords(CVMemory& store, std::int64_t first, std::int64_t last,
                          CaptureWord (*f)(std::int64_t) = W) {
    for (std::int64_t i = first; i < last; ++i) {
      // Stops at the first wrong word, so a misplaced page gives one failure rather than
      // thousands.
      if (store.GetWord(static_cast<std::int32_t>(i)) != f(i)) {
        ADD_FAILURE() << "word " << i;
        return;
      }
    }
  }
  static std::vector<const CVMPage*> Pages(const CVMemory& store, std::vector<int> numbers) {
    // Turns page numbers into page addresses, the form in which LoadedPages is compared, in queue
    // order.
    std::vector<const CVMPage*> pages;
    for (int p : numbers)
      pages.push_back(&store.Page(p));
    return pages;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int p = first; p < last; ++p)
      r.push_back(p);
    return r;
  }
  [[nodiscard]] std::string PageFile() const { return ReadFileBytes(FPageFile); }
  [[nodiscard]] std::int64_t PageFileSize() const {
    return static_cast<std::int64_t>(std::filesystem::file_size(FPageFile));
  }
  // Page p of the page file holds words from..from+32767 of pattern f.
  void ExpectPageInFile(int p, std::int64_t from, CaptureWord (*f)(std::int64_t) = W) const {
    const std::string bytes = PageFile();
    // A file too short for page p ends the helper here rather than comparing a partial page.
    ASSERT_GE(static_cast<std::int64_t>(bytes.size()), (p + 1) * kPageBytes) << "page " << p;
    EXPECT_TRUE(bytes.compare(static_cast<std::size_t>(p * kPageBytes), kPageBytes,
                              Serialise(from, from + kPage, f)) == 0)
        << "page " << p;
  }

  TempFolder FFolder;
  // Stores built in some tests take 1tmp.vm or 2tmp.vm instead, because a page file can be held by
  // only one store at a time.
  std::string FPageFile = FFolder.File("0tmp.vm");
};

TEST_F(VMemoryTest, AFullPageIsQueuedAndTheNextOneIsFilled) {
  CVMemory store(FPageFile);
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.PageCount(), 1);
  // One word short of a full page, page 0 is still current and nothing is queued.
  Fill(store, 0, kPage - 1);
  EXPECT_EQ(store.CurrentPage(), &store.Page(0));
  EXPECT_TRUE(store.LoadedPages().empty());
  // The 32768th word fills page 0, which is queued but still in memory and unsaved; page 1 starts
  // empty at word offset 32768.
  Fill(store, kPage - 1, kPage);
  EXPECT_EQ(store.Count(), 32768);
  EXPECT_EQ(store.PageCount(), 2);
  EXPECT_EQ(store.Page(0).FCount, 32768);
  EXPECT_TRUE(store.Page(0).FLoaded);
  EXPECT_FALSE(store.Page(0).FSaved);
  EXPECT_EQ(store.LoadedPages(), Pages(store, {0}));
  EXPECT_EQ(store.CurrentPage(), &store.Page(1));
  EXPECT_EQ(store.Page(1).FCount, 0);
  EXPECT_EQ(store.Page(1).FOffset, 32768);
  EXPECT_EQ(PageFileSize(), 0);  // nothing evicted yet
}

TEST_F(VMemoryTest, EvictionIsFirstInFirstOutAndAFullPageIsWrittenOnce) {
  CVMemory store(FPageFile);
  // Ten full pages fill the queue without any write.
  Fill(store, 0, 10 * kPage);
  EXPECT_EQ(store.LoadedPages(), Pages(store, Range(0, 10)));
  EXPECT_EQ(PageFileSize(), 0);

  // The eleventh full page pushes page 0 out, to offset 0.
  Fill(store, 10 * kPage, 11 * kPage);
  EXPECT_EQ(PageFileSize(), kPageBytes);
  ExpectPageInFile(0, 0);
  // Page 0 is now saved in the page file and has left memory.
  EXPECT_TRUE(store.Page(0).FSaved);
  EXPECT_FALSE(store.Page(0).FLoaded);
  EXPECT_EQ(store.LoadedPages(), Pages(store, Range(1, 11)));

  // Reading it brings it back and pushes out page 1, written at 131072 for the first time.
  EXPECT_EQ(store.GetWord(0), W(0));
  EXPECT_TRUE(store.Page(0).FLoaded);
  EXPECT_FALSE(store.Page(1).FLoaded);
  EXPECT_EQ(PageFileSize(), 2 * kPageBytes);
  ExpectPageInFile(1, kPage);
  // The page brought back enters the queue at the tail, behind page 10.
  EXPECT_EQ(store.LoadedPages(), Pages(store, {2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));

  // Mark page 0 in the page file: a second eviction must not write it again.
  {
    // Byte offset 0 is the first word of page 0 in the page file.
    const int fd = ::open(FPageFile.c_str(), O_WRONLY);
    const CaptureWord marker = 0xDEADBEEF;
    ASSERT_EQ(::pwrite(fd, &marker, 4, 0), 4);
    ::close(fd);
  }
  // Reading page 0 again and again does not protect it: ten pages entering after it evict it.
  for (int p = 11; p < 21; ++p) {
    // GetWord on a loaded page does not move it in the queue: after nine rounds it is at the head,
    // and the tenth new page pushes it out.
    EXPECT_TRUE(store.Page(0).FLoaded) << p;
    EXPECT_EQ(store.GetWord(5), W(5));
    Fill(store, std::int64_t{p} * kPage, std::int64_t{p + 1} * kPage);
  }
  EXPECT_FALSE(store.Page(0).FLoaded);
  EXPECT_EQ(store.LoadedPages(), Pages(store, Range(11, 21)));
  for (int p = 1; p < 11; ++p)
    ExpectPageInFile(p, std::int64_t{p} * kPage);
  // Eleven pages were written, pages 0 to 10, each once; page 0's second eviction wrote nothing,
  // so its marker survives.
  EXPECT_EQ(PageFileSize(), 11 * kPageBytes);
  EXPECT_EQ(WordAt(PageFile(), 0), 0xDEADBEEFu);
  // Reading it back comes from the page file, where the marker stayed.
  EXPECT_EQ(store.GetWord(0), 0xDEADBEEFu);
  EXPECT_EQ(store.GetWord(1), W(1));
  EXPECT_FALSE(store.WriteError());
  EXPECT_EQ(gNotifications, 0);
}

TEST_F(VMemoryTest, SequentialReadingReadsEachPageBackOnce) {
  CVMemory store(FPageFile);
  Fill(store, 0, 30 * kPage + 7);
  EXPECT_EQ(store.Count(), 30 * kPage + 7);
  // Pages 0..19 are out, 20..29 queued, 30 being filled.
  for (int p = 0; p < 20; ++p)
    EXPECT_FALSE(store.Page(p).FLoaded) << p;
  int swappedIn = 0;
  for (std::int32_t i = 0; i < store.Count(); ++i) {
    // Reading in order, a page that is not loaded is counted when its first word is read.
    if (i % kPage == 0 && !store.Page(i / kPage).FLoaded)
      ++swappedIn;
    ASSERT_EQ(store.GetWord(i), W(i)) << i;
    // A page, once back, stays while it is read.
    ASSERT_TRUE(store.Page(i / kPage).FLoaded) << i;
  }
  // Pages 20..29 were pushed out by 0..9 before they were reached, so all 30 came back once.
  EXPECT_EQ(swappedIn, 30);
}

TEST_F(VMemoryTest, ClearKeepsThePageFileLengthAndWritesFromOffsetZero) {
  CVMemory store(FPageFile);
  Fill(store, 0, 12 * kPage);
  // Twelve full pages mean pages 0 and 1 were evicted, so the page file holds two pages.
  EXPECT_EQ(PageFileSize(), 2 * kPageBytes);
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.PageCount(), 1);
  EXPECT_EQ(store.CurrentPage()->FOffset, 0);
  EXPECT_TRUE(store.LoadedPages().empty());
  // Clear does not shrink the page file.
  EXPECT_EQ(PageFileSize(), 2 * kPageBytes);

  // Eleven pages of V evict only the new page 0, writing it at offset 0 over the old bytes, which
  // shows Clear also forgot that page 0 had been saved; the old page 1 in the file is untouched.
  Fill(store, 0, 11 * kPage, V);
  EXPECT_EQ(PageFileSize(), 2 * kPageBytes);
  ExpectPageInFile(0, 0, V);
  ExpectPageInFile(1, kPage, W);  // the old page 1, as it was
  ExpectWords(store, 0, 11 * kPage, V);
}

TEST_F(VMemoryTest, SaveAndLoadRoundTripsAreByteExact) {
  // The sizes cover empty, under, at and over one page, a part page, pages that stay in memory and
  // pages already evicted.
  const std::int64_t sizes[] = {0,     1,         kPage - 1,      kPage,
                                40000, 2 * kPage, 11 * kPage + 5, 13 * kPage};
  for (std::int64_t n : sizes) {
    SCOPED_TRACE(n);
    const std::string saved = FFolder.File("saved.pbin");
    const std::string again = FFolder.File("again.pbin");
    {
      CVMemory store(FPageFile);
      Fill(store, 0, n);
      // Saving reads every page, evicted or not, and leaves the store's words in place.
      EXPECT_TRUE(store.SaveToFile(saved));
      EXPECT_EQ(store.Count(), n);
      ExpectWords(store, 0, n);
    }
    // The saved file is the words as little-endian bytes, with no header.
    ASSERT_EQ(ReadFileBytes(saved), Serialise(0, n));

    CVMemory loaded(FFolder.File("1tmp.vm"));
    loaded.Add(0x12345678);  // loading replaces what was there
    EXPECT_TRUE(loaded.LoadFromFile(saved));
    EXPECT_EQ(loaded.Count(), n);
    ExpectWords(loaded, 0, n);
    EXPECT_TRUE(loaded.SaveToFile(again));
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(saved));
    // The page file holds the loaded words at their own offsets.
    EXPECT_EQ(ReadFileBytes(FFolder.File("1tmp.vm")).substr(0, static_cast<std::size_t>(n * 4)),
              Serialise(0, n));
  }
}

TEST_F(VMemoryTest, LoadingSmallAndOddSizes) {
  struct Case {
    // Each row gives the file bytes and the words loading must yield: whole four-byte
    // little-endian words only, with one to three trailing bytes dropped.
    std::string bytes;
    std::vector<CaptureWord> words;
  } cases[] = {
      {"", {}},
      {"\x01", {}},
      {"\x01\x02", {}},
      {"\x01\x02\x03", {}},
      {"\x01\x02\x03\x04", {0x04030201}},
      {"\x01\x02\x03\x04\x05", {0x04030201}},
      {std::string("\x00\x00\x00\x80\xFF\xFF\xFF\xFF\x07", 9), {0x80000000, 0xFFFFFFFF}},
  };
  CVMemory store(FPageFile);
  const std::string file = FFolder.File("small.pbin");
  for (const Case& c : cases) {
    WriteFileBytes(file, c.bytes);
    // Loading a short or empty file still succeeds and leaves a single page, the current one.
    EXPECT_TRUE(store.LoadFromFile(file));
    ASSERT_EQ(store.Count(), static_cast<std::int32_t>(c.words.size())) << c.bytes.size();
    EXPECT_EQ(store.PageCount(), 1);
    for (std::size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(store.GetWord(static_cast<std::int32_t>(i)), c.words[i]);
  }

  // Trailing bytes are ignored, and saving gives the file back without them.
  WriteFileBytes(file, Serialise(0, 40000) + "abc");
  EXPECT_TRUE(store.LoadFromFile(file));
  EXPECT_EQ(store.Count(), 40000);
  EXPECT_TRUE(store.SaveToFile(FFolder.File("out.pbin")));
  EXPECT_EQ(ReadFileBytes(FFolder.File("out.pbin")), Serialise(0, 40000));

  // A store never given a word saves an empty file, not a missing one.
  CVMemory empty(FFolder.File("1tmp.vm"));
  EXPECT_TRUE(empty.SaveToFile(FFolder.File("empty.pbin")));
  EXPECT_EQ(std::filesystem::file_size(FFolder.File("empty.pbin")), 0u);
}

TEST_F(VMemoryTest, LoadingWholePagesLeavesAnEmptyPageBeingFilled) {
  const std::string file = FFolder.File("two.pbin");
  WriteFileBytes(file, Serialise(0, 2 * kPage));
  CVMemory store(FPageFile);
  // Whole pages are copied straight into the page file and marked saved but not loaded, then a
  // fresh empty page becomes current, so the queue stays empty.
  EXPECT_TRUE(store.LoadFromFile(file));
  EXPECT_EQ(store.Count(), 65536);
  ASSERT_EQ(store.PageCount(), 3);
  for (int p = 0; p < 2; ++p) {
    EXPECT_TRUE(store.Page(p).FSaved);
    EXPECT_FALSE(store.Page(p).FLoaded);
  }
  EXPECT_EQ(store.CurrentPage(), &store.Page(2));
  EXPECT_EQ(store.Page(2).FCount, 0);
  EXPECT_TRUE(store.LoadedPages().empty());
  EXPECT_EQ(PageFile(), Serialise(0, 2 * kPage));
  // The next word goes to index 65536, the first word of page 2.
  store.Add(0xCAFEF00D);
  EXPECT_EQ(store.Count(), 65537);
  EXPECT_EQ(store.GetWord(65536), 0xCAFEF00Du);
  ExpectWords(store, 0, 2 * kPage);
}

TEST_F(VMemoryTest, LoadingAPartPageKeepsItInMemoryUntilItIsFull) {
  const std::string file = FFolder.File("part.pbin");
  // 40000 words make one full page of 32768 and a part page of 7232.
  WriteFileBytes(file, Serialise(0, 40000));
  CVMemory store(FPageFile);
  EXPECT_TRUE(store.LoadFromFile(file));
  ASSERT_EQ(store.PageCount(), 2);
  // The full page exists only in the page file, while the part page stays current and loaded, and
  // is unsaved although its words were copied to the page file too.
  EXPECT_FALSE(store.Page(0).FLoaded);
  EXPECT_TRUE(store.Page(0).FSaved);
  EXPECT_EQ(store.CurrentPage(), &store.Page(1));
  EXPECT_EQ(store.Page(1).FCount, 7232);
  EXPECT_TRUE(store.Page(1).FLoaded);
  EXPECT_FALSE(store.Page(1).FSaved);
  EXPECT_TRUE(store.LoadedPages().empty());
  EXPECT_EQ(PageFile(), Serialise(0, 40000));  // the part page was copied there too

  // 25536 more words complete page 1, which is queued only now.
  Fill(store, 40000, 40000 + 25536);
  EXPECT_EQ(store.Page(1).FCount, 32768);
  EXPECT_EQ(store.LoadedPages(), Pages(store, {1}));
  ASSERT_EQ(store.PageCount(), 3);
  EXPECT_EQ(store.CurrentPage(), &store.Page(2));
  ExpectWords(store, 0, 65536);
}

TEST_F(VMemoryTest, LoadErrorsNameTheFileAndLeaveTheStoreEmpty) {
  CVMemory store(FPageFile);
  const std::string missing = FFolder.File("missing.pbin");
  const std::string folder = FFolder.File("folder.pbin");
  const std::string busy = FFolder.File("busy.pbin");
  std::filesystem::create_directory(folder);
  WriteFileBytes(busy, Serialise(0, 10));
  // An open writer on busy.pbin makes the third error case.
  platform::FileStream writer = platform::FileStream::Create(busy);  // being written
  for (const std::string& name : {missing, folder, busy}) {
    // Each round refills the store, so emptying it is seen again every time.
    Fill(store, 0, kPage + 3);
    try {
      // Each load must throw FileError carrying the file's name, both as FileName and in its
      // message, and the store ends empty with one page.
      store.LoadFromFile(name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.FileName(), name);
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.PageCount(), 1);
  }
}

TEST_F(VMemoryTest, SaveErrorsLeaveTheStoreUnchanged) {
  CVMemory store(FPageFile);
  Fill(store, 0, 12 * kPage + 9);
  // A missing folder makes the save throw.
  EXPECT_THROW(store.SaveToFile(FFolder.File("none/x.pbin")), platform::FileError);
  // The page file itself is held by the store: it is neither emptied nor written.
  EXPECT_THROW(store.SaveToFile(FPageFile), platform::FileError);
  EXPECT_EQ(PageFileSize(), 2 * kPageBytes);
  EXPECT_EQ(store.Count(), 12 * kPage + 9);
  ExpectWords(store, 0, 12 * kPage + 9);
}

TEST_F(VMemoryTest, AFileLargerThanTheStoreStopsAtItsLimit) {
  // 536870912 words of four bytes each are 2 GiB.
  EXPECT_EQ(CVMemory::kMaxWords, 536870912);
  EXPECT_EQ(CVMemory(FFolder.File("2tmp.vm")).MaxWords(), 536870912);

  // 8 GiB and 6 bytes, sparse: more words than 32 bits count. A store of 3 pages stands for the
  // 2 GiB page file, which would take seconds and 2 GiB of disk to fill for real.
  const std::string file = FFolder.File("huge.pbin");
  constexpr std::int64_t kLimit = 3 * kPage;
  {
    platform::FileStream f = platform::FileStream::Create(file);
    const std::string head = Serialise(0, 10);
    const std::string edge = Serialise(kLimit - 2, kLimit + 2);
    ASSERT_TRUE(f.WriteAt(0, head.data(), head.size()));
    ASSERT_TRUE(f.WriteAt((kLimit - 2) * 4, edge.data(), edge.size()));
    ASSERT_EQ(::truncate(file.c_str(), (std::int64_t{8} << 30) + 6), 0);
  }
  // The second argument caps the store at three pages, 98304 words.
  CVMemory store(FPageFile, 3);
  EXPECT_EQ(store.MaxWords(), kLimit);
  // Loading stops at the cap and returns false, keeping the first 98304 words. An empty fourth
  // page becomes current, and the page file holds exactly the three pages.
  EXPECT_FALSE(store.LoadFromFile(file));
  EXPECT_EQ(store.Count(), kLimit);
  ExpectWords(store, 0, 10);
  EXPECT_EQ(store.GetWord(kLimit - 2), W(kLimit - 2));
  EXPECT_EQ(store.GetWord(kLimit - 1), W(kLimit - 1));
  EXPECT_EQ(store.GetWord(kLimit / 2), 0u);  // the hole
  ASSERT_EQ(store.PageCount(), 4);
  EXPECT_EQ(store.CurrentPage(), &store.Page(3));
  EXPECT_EQ(PageFileSize(), kLimit * 4);

  // The loaded store is full: it refuses the next word and says so once, like a failed write.
  EXPECT_FALSE(store.WriteError());
  EXPECT_EQ(gNotifications, 0);
  // A refused Add returns false, sets WriteError and notifies; the refusals after it stay silent
  // and change nothing.
  EXPECT_FALSE(store.Add(W(kLimit)));
  EXPECT_TRUE(store.WriteError());
  EXPECT_EQ(gNotifications, 1);
  Fill(store, kLimit, kLimit + 11 * kPage);
  EXPECT_EQ(gNotifications, 1);
  EXPECT_EQ(store.Count(), kLimit);
  ASSERT_EQ(store.PageCount(), 4);
  EXPECT_EQ(store.Page(3).FCount, 0);
  EXPECT_EQ(PageFileSize(), kLimit * 4);
}

TEST_F(VMemoryTest, AStoreFilledToItsLimitTakesNoMoreAndItsSavedFileOpensWhole) {
  // 12 pages stand for the 16384 of the 2 GiB page file: more than stay in memory, so that the
  // limit is reached while pages are evicted.
  constexpr std::int64_t kLimit = 12 * kPage;
  CVMemory store(FPageFile, 12);
  // One word short of the limit, nothing is wrong yet.
  Fill(store, 0, kLimit - 1);
  EXPECT_FALSE(store.WriteError());
  EXPECT_EQ(gNotifications, 0);
  // The word that reaches the limit is still taken and Add returns true, but it sets WriteError
  // and notifies once.
  EXPECT_TRUE(store.Add(W(kLimit - 1)));
  EXPECT_TRUE(store.WriteError());
  EXPECT_EQ(gNotifications, 1);
  for (std::int64_t i = 0; i < 11 * kPage; ++i) {
    if (store.Add(V(i))) {
      ADD_FAILURE() << "word " << i << " taken beyond the limit";
      break;
    }
  }
  EXPECT_EQ(store.Count(), kLimit);
  EXPECT_EQ(gNotifications, 1);
  // The thirteenth page is the empty current page, and it stays empty.
  ASSERT_EQ(store.PageCount(), 13);
  EXPECT_EQ(store.Page(12).FCount, 0);

  // Reading brings pages back and evicts others; the store stays full.
  ExpectWords(store, 0, kLimit);
  EXPECT_TRUE(store.WriteError());
  EXPECT_FALSE(store.Add(V(0)));
  EXPECT_EQ(gNotifications, 1);
  EXPECT_EQ(PageFileSize(), kLimit * 4);

  const std::string file = FFolder.File("full.pbin");
  // A full store saves whole, and a file of exactly the cap loads with true into another store
  // with the same cap.
  EXPECT_TRUE(store.SaveToFile(file));
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(file)), kLimit * 4);
  CVMemory reopened(FFolder.File("1tmp.vm"), 12);
  EXPECT_TRUE(reopened.LoadFromFile(file));
  EXPECT_EQ(reopened.Count(), kLimit);
  ExpectWords(reopened, 0, kLimit);

  // Clear lifts the limit's error, and the store takes words again without a new notification.
  store.Clear();
  EXPECT_FALSE(store.WriteError());
  EXPECT_TRUE(store.Add(W(0)));
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(gNotifications, 1);
}

TEST_F(VMemoryTest, AFailedEvictionKeepsEveryWordAndIsReportedEachTime) {
  CVMemory store(FPageFile);
  std::int64_t n = 0;
  {
    // The page file may hold page 0 and nothing more.
    FileSizeLimit limit(kPageBytes);
    // Eleven pages evict page 0, which fits under the cap.
    Fill(store, 0, n = 11 * kPage);
    EXPECT_FALSE(store.WriteError());  // page 0 fitted
    EXPECT_EQ(gNotifications, 0);

    Fill(store, n, n + kPage);  // evicts page 1: fails
    n += kPage;
    EXPECT_TRUE(store.WriteError());
    EXPECT_EQ(gNotifications, 1);
    // The page whose write failed stays in memory although it has left the queue, so no word is
    // lost.
    EXPECT_TRUE(store.Page(1).FLoaded);
    EXPECT_EQ(store.LoadedPages(), Pages(store, Range(2, 12)));

    Fill(store, n, n + kPage);  // page 2
    n += kPage;
    EXPECT_EQ(gNotifications, 2);

    // Reading everything brings page 0 back, which evicts page 3: a third failure.
    ExpectWords(store, 0, n);
    EXPECT_EQ(gNotifications, 3);
    for (int p : {1, 2, 3})
      EXPECT_TRUE(store.Page(p).FLoaded) << p;
    EXPECT_EQ(store.LoadedPages(), Pages(store, {4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));
    // The page file never grew past page 0.
    EXPECT_EQ(PageFileSize(), kPageBytes);

    // Without a handler a failure is still a failure, and nothing breaks.
    platform::SetErrorNotifyHandler(nullptr);
    Fill(store, n, n + kPage);  // evicts page 4
    n += kPage;
    // The flag is set even with no handler to notify.
    EXPECT_TRUE(store.WriteError());
    platform::SetErrorNotifyHandler(&CountNotification);
  }
  // With room again the next eviction succeeds and clears the flag; failed pages stay in memory.
  Fill(store, n, n + kPage);  // evicts page 5
  n += kPage;
  // One successful eviction clears the flag, and the count stays at three because successes do not
  // notify.
  EXPECT_FALSE(store.WriteError());
  EXPECT_EQ(gNotifications, 3);
  ExpectPageInFile(5, 5 * kPage);
  // Pages 1 to 4 are still held in memory outside the queue and are read back from there.
  for (int p : {1, 2, 3, 4})
    EXPECT_TRUE(store.Page(p).FLoaded) << p;
  ExpectWords(store, 0, n);
  EXPECT_EQ(store.Count(), n);

  {
    FileSizeLimit limit(kPageBytes);
    Fill(store, n, n + kPage);
    EXPECT_TRUE(store.WriteError());
  }
  // Clear resets the flag after a failed eviction too.
  store.Clear();
  EXPECT_FALSE(store.WriteError());
  EXPECT_EQ(store.Count(), 0);
}

TEST_F(VMemoryTest, SaveStopsAtAPageThatCannotBeWritten) {
  const std::string file = FFolder.File("saved.pbin");
  {
    // All pages in memory, written from their buffers.
    CVMemory store(FPageFile);
    Fill(store, 0, 4 * kPage + 100);
    // Here the cap applies to the saved file, which can take two pages.
    FileSizeLimit limit(2 * kPageBytes);
    // SaveToFile returns false but keeps the two whole pages written before the failing one, and
    // the store is unchanged.
    EXPECT_FALSE(store.SaveToFile(file));
    EXPECT_EQ(ReadFileBytes(file), Serialise(0, 2 * kPage));
    EXPECT_EQ(store.Count(), 4 * kPage + 100);
    ExpectWords(store, 0, 4 * kPage + 100);
  }
  {
    // Pages 0 and 1 only in the page file, copied from there.
    CVMemory store(FPageFile);
    Fill(store, 0, 13 * kPage);
    FileSizeLimit limit(kPageBytes);
    EXPECT_FALSE(store.SaveToFile(file));
    EXPECT_EQ(ReadFileBytes(file), Serialise(0, kPage));
    // A failed save is not a page-file write error, so it sets no flag and sends no notification.
    EXPECT_FALSE(store.WriteError());
    EXPECT_EQ(gNotifications, 0);
    ExpectWords(store, 0, 13 * kPage);
  }
}

TEST_F(VMemoryTest, LoadStopsAtAPageThatCannotBeCopied) {
  struct Case {
    std::int64_t words;
  } cases[] = {{5 * kPage + 10}, {2 * kPage + 10}};  // a full and a part page fail
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::string file = FFolder.File("capture.pbin");
    WriteFileBytes(file, Serialise(0, c.words));
    CVMemory store(FPageFile);
    Fill(store, 0, 100);
    {
      FileSizeLimit limit(2 * kPageBytes);  // the page file takes two pages
      // Loading fails on the third page, whether it is full or part. The store keeps the two
      // copied pages and a fresh empty page, loaded and current, ready to take words.
      EXPECT_FALSE(store.LoadFromFile(file));
    }
    EXPECT_EQ(store.Count(), 2 * kPage);
    ASSERT_EQ(store.PageCount(), 3);
    EXPECT_EQ(store.CurrentPage(), &store.Page(2));
    EXPECT_EQ(store.Page(2).FCount, 0);
    EXPECT_TRUE(store.Page(2).FLoaded);
    // A failed load is not reported as a write error.
    EXPECT_FALSE(store.WriteError());
    EXPECT_EQ(gNotifications, 0);
    ExpectWords(store, 0, 2 * kPage);
    store.Add(0xABCDEF01);
    EXPECT_EQ(store.GetWord(2 * kPage), 0xABCDEF01u);
  }
}

TEST_F(VMemoryTest, ReadWordsCopiesAcrossPagesAndStopsAtTheEnd) {
  CVMemory store(FPageFile);
  Fill(store, 0, 13 * kPage + 50);
  std::vector<CaptureWord> out(3 * kPage);
  // Starting five words before the end of page 0, the copy runs through page 1 into page 2 and
  // returns the number of words copied.
  EXPECT_EQ(store.ReadWords(kPage - 5, 2 * kPage, out.data()), 2 * kPage);
  for (std::int32_t i = 0; i < 2 * kPage; ++i)
    ASSERT_EQ(out[static_cast<std::size_t>(i)], W(kPage - 5 + i)) << i;
  // A count of 2147483647 is clipped to the ten words left.
  EXPECT_EQ(store.ReadWords(13 * kPage + 40, 2147483647, out.data()), 10);
  EXPECT_EQ(out[9], W(13 * kPage + 49));
  // A start at the end, a negative start or a zero count copies nothing and returns 0.
  EXPECT_EQ(store.ReadWords(13 * kPage + 50, 5, out.data()), 0);
  EXPECT_EQ(store.ReadWords(-1, 5, out.data()), 0);
  EXPECT_EQ(store.ReadWords(0, 0, out.data()), 0);
}

TEST_F(VMemoryTest, APageFileThatCannotBeCreatedRaises) {
  // A page file in a missing folder cannot be created, and one already held by a live store cannot
  // be opened again; in both cases the constructor throws FileError.
  EXPECT_THROW(CVMemory(FFolder.File("none/0tmp.vm")), platform::FileError);
  CVMemory first(FPageFile);
  EXPECT_THROW(CVMemory second(FPageFile), platform::FileError);  // held by the first
}

}  // namespace
