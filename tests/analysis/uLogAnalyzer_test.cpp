/*
 * Tests how the capture analyzer routes each word by display mode. In Print and Normal mode a word
 * goes to the page-backed store and is split into line records; in Ring mode it goes only to a
 * ring buffer, which MergeRing later appends to the store oldest first. The fixture's Feed passes
 * words through gLogAnalyzer, and the tests read the store back through gVMemory and the lines
 * through gLineItemAnaHolder. Other cases cover page-file write failures, a full store, Reanalyze,
 * Clear, and loading and saving capture files.
 */
#include "analysis/uLogAnalyzer.h"

#include "analysis/CaptureFixture.h"
#include "capture/uRingMemory.h"
#include "platform/files/FileStream.h"
#include "platform/system/ErrorNotify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace words;

// Feeding kRing + 7 words into a fresh ring leaves its write index at 7 and merges exactly kRing
// words, so this is the ring's size in words.
constexpr std::int32_t kRing = 1048576;
constexpr std::int32_t kPage = 32768;

// Reset by each test before it installs CountPageFileNotice as the error-notify handler, so the
// count covers only that test.
std::atomic<int> gPageFileNotices{0};
// Counts only page-file write notices; any other notice number is ignored.
void CountPageFileNotice(int number) {
  if (number == platform::kErrorPageFileWrite)
    ++gPageFileNotices;
}

// Copies every record from index 0 up to the int32 maximum and sums their word counts, so the
// result can be compared with the number of stored words.
std::int32_t WordsInLines() {
  std::vector<TLineRecord> lines;
  gLineItemAnaHolder->CopyLines(0, std::numeric_limits<std::int32_t>::max(), lines);
  std::int32_t words = 0;
  for (const TLineRecord& line : lines)
    words += line.Count;
  return words;
}

class LogAnalyzerTest : public CaptureFixture {
 protected:
  void TearDown() override {
    // Clears the global first, so nothing reaches the ring through gRingMemory after FRing frees
    // it.
    gRingMemory = nullptr;
    FRing.reset();
    CaptureFixture::TearDown();
  }

  // Creates a fresh, empty ring for each call and routes later words to it by switching DispMode
  // to Ring.
  void EnterRing() {
    FRing = std::make_unique<CRingMemory>();
    gRingMemory = FRing.get();
    FVars->DispMode = TDispMode::Ring;
  }

  // Sizes the buffer to Count, then shrinks it to what ReadWords returned, so a short read shows
  // up as a shorter vector rather than as trailing zeros.
  [[nodiscard]] static std::vector<CaptureWord> StoredWords() {
    std::vector<CaptureWord> out(static_cast<std::size_t>(gVMemory->Count()));
    out.resize(static_cast<std::size_t>(gVMemory->ReadWords(0, gVMemory->Count(), out.data())));
    return out;
  }

  // Owns the ring; gRingMemory only points at it.
  std::unique_ptr<CRingMemory> FRing;
};

TEST_F(LogAnalyzerTest, PrintModeStoresAndSplitsLikeNormal) {
  FVars->DispMode = TDispMode::Print;
  FVars->NumOfCol = 2;
  Feed({Sd(1), Rd(2), Sd(3)});
  EXPECT_EQ(gLogAnalyzer->GetCount(), 3);
  EXPECT_EQ(StoredWords(), (std::vector<CaptureWord>{Sd(1), Rd(2), Sd(3)}));
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 1, 2}, {2, 2, 1}}));
}

TEST_F(LogAnalyzerTest, RingModeFillsOnlyTheRing) {
  Feed({Sd(1), Sd(2)});
  EnterRing();
  Feed({Sd(3), Rd(4), Idle(9)});
  // The store, the next index and the lines stay as they were before the ring mode; only the ring
  // grew, and it holds the idle word too.
  EXPECT_EQ(gLogAnalyzer->GetCount(), 2);
  EXPECT_EQ(gNextWordIndex, 2);
  EXPECT_EQ(FRing->FCount, 3);
  EXPECT_EQ(FRing->GetWord(2), Idle(9));
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 1, 2}}));
}

TEST_F(LogAnalyzerTest, StoreWriteErrorDropsWordsOutsideTheRingMode) {
  // Evicting the first page to the page file fails once files may not grow.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = saved;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  // Eleven pages of words, enough to force a page out to the page file.
  std::vector<CaptureWord> filler(11 * kPage, Sd('x'));
  Feed(filler);
  // The flag is kept in a local so that the size limit and the signal handler are restored before
  // the assertion, which would otherwise return with files still unable to grow.
  const bool failed = gVMemory->WriteError();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  ASSERT_TRUE(failed);

  const std::int32_t count = gLogAnalyzer->GetCount();
  EXPECT_EQ(count, 11 * kPage);
  const std::vector<TLineRecord> lines = Lines();
  // After the failure, Normal-mode words are dropped: the count, the next index and the lines stay
  // unchanged.
  Feed(std::vector<CaptureWord>(100, Rd('y')));
  EXPECT_EQ(gLogAnalyzer->GetCount(), count);
  EXPECT_EQ(gNextWordIndex, count);
  EXPECT_EQ(Lines(), lines);

  EnterRing();
  Feed(std::vector<CaptureWord>(100, Rd('z')));
  EXPECT_EQ(FRing->FCount, 100);
  FVars->DispMode = TDispMode::Normal;

  // Clearing resets the flag and words flow again.
  gLogAnalyzer->Clear();
  EXPECT_EQ(FRing->FCount, 0);
  Feed({Sd('a')});
  EXPECT_EQ(gLogAnalyzer->GetCount(), 1);
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 0, 1}}));
}

TEST_F(LogAnalyzerTest, AFullStoreStopsTheCaptureAndItsSavedFileOpensWhole) {
  // A store of two pages stands for the page file's 2 GiB.
  gVMemory = nullptr;
  FMemory.reset();
  FMemory = std::make_unique<CVMemory>(Path("0tmp.vm"), 2);
  gVMemory = FMemory.get();
  gPageFileNotices = 0;
  platform::SetErrorNotifyHandler(&CountPageFileNotice);
  std::vector<CaptureWord> words;
  for (std::int32_t i = 0; i < 2 * kPage - 5; ++i)
    words.push_back(Sd(static_cast<std::uint8_t>(i)));
  Feed(words);
  EXPECT_EQ(gPageFileNotices, 0);

  // Leaving the ring view appends what fits, and no more.
  EnterRing();
  const std::vector<CaptureWord> ring{Rd(1), Rd(2), Rd(3), Rd(4), Rd(5), Rd(6), Rd(7), Rd(8)};
  Feed(ring);
  FVars->DispMode = TDispMode::Normal;
  gLogAnalyzer->MergeRing();
  // 2 * kPage - 5 stored words plus Rd(1)..Rd(5) reach the store's two pages, so Rd(6)..Rd(8) are
  // dropped and a single notice is sent.
  words.insert(words.end(), ring.begin(), ring.begin() + 5);
  EXPECT_EQ(StoredWords(), words);
  EXPECT_EQ(WordsInLines(), 2 * kPage);
  EXPECT_EQ(gPageFileNotices, 1);

  // The capture goes on without the store.
  Feed(std::vector<CaptureWord>(kPage, Sd('x')));
  EXPECT_EQ(gLogAnalyzer->GetCount(), 2 * kPage);
  EXPECT_EQ(gNextWordIndex, 2 * kPage);
  EXPECT_EQ(WordsInLines(), 2 * kPage);
  EXPECT_EQ(gPageFileNotices, 1);

  EXPECT_TRUE(gLogAnalyzer->SaveToFile(Path("full.pbin")));
  EXPECT_TRUE(gLogAnalyzer->LoadFromFile(Path("full.pbin")));
  EXPECT_EQ(StoredWords(), words);
  platform::SetErrorNotifyHandler(nullptr);
}

TEST_F(LogAnalyzerTest, MergeRingAppendsARingThatHasNotWrapped) {
  FVars->NumOfCol = 4;
  Feed({Sd(1), Sd(2), Sd(3)});
  EnterRing();
  Feed({Rd(4), Rd(5), Rd(6), Rd(7), Rd(8)});
  FVars->DispMode = TDispMode::Normal;
  gHitEnd = 5;
  gLogAnalyzer->MergeRing();
  EXPECT_EQ(StoredWords(),
            (std::vector<CaptureWord>{Sd(1), Sd(2), Sd(3), Rd(4), Rd(5), Rd(6), Rd(7), Rd(8)}));
  // With four columns the eight words make two full lines, followed by a fresh empty record that
  // starts at 0.
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 3, 4}, {4, 7, 4}, {0, 0, 0}}));
  EXPECT_EQ(gNextWordIndex, 8);
  EXPECT_EQ(gHitEnd, -1);
  // Words arriving afterwards follow the merged ones.
  Feed({Sd(9)});
  EXPECT_EQ(Lines().back(), (TLineRecord{8, 8, 1}));
}

TEST_F(LogAnalyzerTest, WordsBetweenLeavingTheRingModeAndTheMergeKeepTheirOrder) {
  Feed({Sd(1)});
  EnterRing();
  Feed({Sd(2), Sd(3)});
  FVars->DispMode = TDispMode::Normal;
  Feed({Sd(4)});
  // Until MergeRing runs, Sd(4) still goes to the ring, so the store holds only Sd(1), and after
  // the merge the ring's count is 3.
  EXPECT_EQ(gLogAnalyzer->GetCount(), 1);
  gLogAnalyzer->MergeRing();
  Feed({Sd(5)});
  EXPECT_EQ(StoredWords(), (std::vector<CaptureWord>{Sd(1), Sd(2), Sd(3), Sd(4), Sd(5)}));
  EXPECT_EQ(FRing->FCount, 3);
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 4, 5}}));
}

TEST_F(LogAnalyzerTest, MergeRingAppendsAWrappedRingOldestFirst) {
  Feed({Idle(1)});
  EnterRing();
  for (std::uint32_t i = 0; i < kRing + 7; ++i)
    gLogAnalyzer->AddData(i);
  ASSERT_EQ(FRing->FWriteIndex, 7);
  FVars->DispMode = TDispMode::Normal;
  gLogAnalyzer->MergeRing();
  const std::vector<CaptureWord> stored = StoredWords();
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kRing + 1));
  EXPECT_EQ(stored[0], Idle(1));
  // Words 0..6 were overwritten by the wrap, so index 1 holds word 7, and every index i holds i +
  // 6.
  for (std::size_t i = 1; i < stored.size(); ++i)
    ASSERT_EQ(stored[i], i + 6) << i;
  EXPECT_EQ(gNextWordIndex, kRing + 1);
  // The hidden idle gap lies before the first line's first shown word.
  EXPECT_EQ(Lines().front(), (TLineRecord{1, 16, 16}));
  // kRing words split into lines of 16, plus the fresh empty record.
  EXPECT_EQ(gLineItemAnaHolder->GetCount(), kRing / 16 + 1);
}

TEST_F(LogAnalyzerTest, MergeRingWithAnEmptyRingOnlyResplits) {
  Feed({Sd('a'), Sd(13), Sd('b')});
  EnterRing();
  FVars->DispMode = TDispMode::Normal;
  FVars->ViewMode = TViewMode::Cr;
  gLogAnalyzer->MergeRing();
  EXPECT_EQ(gLogAnalyzer->GetCount(), 3);
  // With the ring empty the merge only resplits the store: in Cr mode the word 13 closes the first
  // line.
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 1, 2}, {2, 2, 1}}));
}

TEST_F(LogAnalyzerTest, ReanalyzeFollowsTheSettingsAndForgetsTheHit) {
  Feed({Sd('a'), Idle(40), Sd('b'), Rd('c'), Rd(13)});
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 4, 4}}));
  FVars->ViewMode = TViewMode::SeparateTarget;
  FVars->SetVisibleIdle(true);
  gHitStart = 2;
  gHitEnd = 3;
  gLogAnalyzer->Reanalyze();
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 2, 3}, {3, 4, 2}}));
  EXPECT_EQ(gHitStart, 0);
  EXPECT_EQ(gHitEnd, -1);
  // In Cr mode the final Rd(13) closes the line, and a fresh empty record follows it.
  FVars->ViewMode = TViewMode::Cr;
  FVars->SetIdleTime(41);
  gLogAnalyzer->Reanalyze();
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 4, 4}, {0, 0, 0}}));
}

TEST_F(LogAnalyzerTest, ReanalyzeOfAnEmptyStore) {
  gHitEnd = 7;
  gLogAnalyzer->Reanalyze();
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 0, 0}}));
  EXPECT_EQ(gNextWordIndex, 0);
  EXPECT_EQ(gHitEnd, -1);
}

TEST_F(LogAnalyzerTest, ReanalyzeAcrossManyPages) {
  std::vector<CaptureWord> w;
  for (std::uint32_t i = 0; i < 12 * kPage + 5; ++i)
    w.push_back(i % 7 == 0 ? Idle(i % 50) : (i % 3 ? Sd(i & 0xFF) : Rd(i & 0xFF)));
  Feed(w);
  const std::vector<TLineRecord> before = Lines();
  FVars->ViewMode = TViewMode::Lf;
  gLogAnalyzer->Reanalyze();
  EXPECT_NE(Lines(), before);
  FVars->ViewMode = TViewMode::Heap;
  gLogAnalyzer->Reanalyze();
  // Getting the lines built while feeding back again shows that a Heap rebuild across twelve page
  // boundaries splits exactly as the feed did.
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(gNextWordIndex, 12 * kPage + 5);
}

TEST_F(LogAnalyzerTest, ClearEmptiesLinesStoreAndRing) {
  FVars->ViewMode = TViewMode::SeparateTarget;
  Feed({Sd(1), Rd(2)});
  EnterRing();
  Feed({Sd(3)});
  FVars->DispMode = TDispMode::Normal;
  gHitEnd = 1;
  gLogAnalyzer->Clear();
  EXPECT_EQ(gLogAnalyzer->GetCount(), 0);
  EXPECT_EQ(FRing->FCount, 0);
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 0, 0}}));
  EXPECT_EQ(gNextWordIndex, 0);
  EXPECT_EQ(gHitEnd, -1);
  // Clear also resets the packet target that SeparateTarget mode uses.
  EXPECT_EQ(FVars->PacketTarget, 0);
}

TEST_F(LogAnalyzerTest, LoadFromFileIgnoresTrailingBytes) {
  Feed({Sd(9), Sd(9), Sd(9)});
  // The two trailing bytes after the words make up no whole word, so loading skips them.
  WriteWords(Path("two.pbin"), {Sd('a'), Rd('b')}, 2);
  FVars->ViewMode = TViewMode::SeparateTarget;
  gLogAnalyzer->LoadFromFile(Path("two.pbin"));
  EXPECT_EQ(StoredWords(), (std::vector<CaptureWord>{Sd('a'), Rd('b')}));
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 0, 1}, {1, 1, 1}}));
  EXPECT_EQ(gNextWordIndex, 2);

  // Saving gives the words back without the trailing bytes.
  gLogAnalyzer->SaveToFile(Path("saved.pbin"));
  // Four bytes per word, low byte first, and no trailing bytes.
  EXPECT_EQ(ReadFile(Path("saved.pbin")), std::string("a\0\0\0b\0\x80\0", 8));
}

TEST_F(LogAnalyzerTest, LoadFromMissingFileLeavesAnEmptyCapture) {
  Feed({Sd(1), Sd(2)});
  const std::string missing = Path("missing.pbin");
  try {
    // The load clears the capture before it fails, so the three fed words are gone as well.
    gLogAnalyzer->LoadFromFile(missing);
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    // The error message names the missing path.
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_EQ(gLogAnalyzer->GetCount(), 0);
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 0, 0}}));
  // The capture goes on normally.
  Feed({Sd(3)});
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 0, 1}}));
}

}  // namespace
