/*
 * Tests how the word stream is split into lines, each a TLineRecord of First, Last and Count, and
 * the holder's list of those lines. Count counts shown words only, while First..Last also spans
 * the hidden words inside the line. Each split case sets the FVars options and feeds words. It
 * then compares Lines() and gNextWordIndex, and checks that Reanalyze rebuilds the same lines from
 * the stored words. The other tests cover the list itself: its fresh and cleared state,
 * FindHitLine, CopyLines, the Complete flag shared between the list and copies of its lines, and
 * indexes past 10000 lines.
 */
#include "analysis/uLineItemAna.h"

#include "analysis/CaptureFixture.h"
#include "analysis/uLineItemAnaHolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace words;

// The defaults are heap mode, 16 per line, and idle words and stamps hidden. A case written in
// brace order then lists only the fields up to the last one it changes.
struct TSettings {
  TViewMode Mode = TViewMode::Heap;
  int NumOfCol = 16;
  bool VisibleIdle = false;
  int IdleTime = 1;
  bool VisibleTime = false;
};

struct TSplitCase {
  const char* Name;
  TSettings Settings;
  std::vector<CaptureWord> Words;
  std::vector<TLineRecord> Lines;  // First, Last, Count
  // This is the expected gNextWordIndex after the feed. In every case it equals the number of
  // words fed.
  std::int32_t NextWordIndex;
};

void PrintTo(const TSplitCase& c, std::ostream* out) {
  *out << c.Name;
}

// These are n sent data words cycling through '0'..'9'. All of them are shown, so heap mode splits
// them by count alone.
std::vector<CaptureWord> DataWords(int n) {
  std::vector<CaptureWord> w;
  for (int i = 0; i < n; ++i)
    w.push_back(Sd(static_cast<std::uint32_t>(0x30 + i % 10)));
  return w;
}

std::vector<TSplitCase> SplitCases() {
  const TViewMode heap = TViewMode::Heap;
  const TViewMode packet = TViewMode::SeparateTarget;
  const TViewMode cr = TViewMode::Cr;
  const TViewMode lf = TViewMode::Lf;
  // The cases pin several rules. A line filled to exactly its count is followed by an empty
  // {0,0,0} line, as in Heap48 and PacketOnePerLine. Packet mode starts a line at each change of
  // direction, and a shown idle word or stamp sides with Sd. Cr and Lf modes end a line after
  // their end byte, and the count still ends it too. The Cr idle and stamp cases pin which of
  // those words also end a line, and the same idle word does not end one once IdleTime is above
  // it.
  return {
      {"EmptyList", {}, {}, {{0, 0, 0}}, 0},
      {"Heap40", {heap, 16}, DataWords(40), {{0, 15, 16}, {16, 31, 16}, {32, 39, 8}}, 40},
      {"Heap48",
       {heap, 16},
       DataWords(48),
       {{0, 15, 16}, {16, 31, 16}, {32, 47, 16}, {0, 0, 0}},
       48},
      {"HeapBothDirectionsOneStream", {heap, 16}, {Sd('a'), Rd('b'), Sd('c')}, {{0, 2, 3}}, 3},
      {"HeapHiddenWordsInsideTheRange",
       {heap, 16},
       {Sd('a'), Idle(5), kOther, Sd('b')},
       {{0, 3, 2}},
       4},
      {"HeapHiddenBeforeFirstShownWord",
       {heap, 2},
       {Sd('a'), Sd('b'), Idle(5), kOther, Sd('d')},
       {{0, 1, 2}, {4, 4, 1}},
       5},
      {"HeapZeroPerLine",
       {heap, 0},
       {Sd('a'), Idle(5), Sd('b')},
       {{0, 0, 1}, {1, 1, 0}, {2, 2, 1}, {0, 0, 0}},
       3},
      {"HeapNegativePerLine", {heap, -3}, {Idle(5), Sd('a')}, {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, 2},
      {"PacketDirectionChanges",
       {packet, 16},
       {Sd('a'), Sd('b'), Rd('c'), Rd('d'), Sd('e')},
       {{0, 1, 2}, {2, 3, 2}, {4, 4, 1}},
       5},
      {"PacketShownIdleStaysWithSd",
       {packet, 16, true, 1},
       {Sd('a'), Idle(5), Rd('c')},
       {{0, 1, 2}, {2, 2, 1}},
       3},
      {"PacketHiddenIdleBeforeSplitStaysInRange",
       {packet, 16, false, 1},
       {Sd('a'), Idle(5), Rd('c')},
       {{0, 1, 1}, {2, 2, 1}},
       3},
      {"PacketIdleAloneAfterFullLineThenRd",
       {packet, 2, true, 1},
       {Rd('a'), Rd('b'), Idle(5), Rd('c')},
       {{0, 1, 2}, {2, 2, 1}, {3, 3, 1}},
       4},
      {"PacketIdleThenSdAfterFullLine",
       {packet, 2, true, 1},
       {Rd('a'), Rd('b'), Idle(5), Sd('c')},
       {{0, 1, 2}, {2, 3, 2}, {0, 0, 0}},
       4},
      {"PacketOnePerLine",
       {packet, 1},
       {Sd('a'), Rd('b'), Sd('c')},
       {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {0, 0, 0}},
       3},
      {"PacketTimeStampCountsAsSd",
       {packet, 16, false, 1, true},
       {Rd('a'), SecondStamp(3, 9, 5, 7), Rd('b')},
       {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}},
       3},
      {"PacketSplitLineIsFullAfterwards",
       {packet, 3},
       {Sd('a'), Sd('b'), Rd('c'), Rd('d'), Rd('e'), Rd('f')},
       {{0, 1, 2}, {2, 4, 3}, {5, 5, 1}},
       6},
      {"CrEndsAfterCr", {cr, 16}, {Sd('A'), Sd(13), Sd('B')}, {{0, 1, 2}, {2, 2, 1}}, 3},
      {"LfIgnoresCr", {lf, 16}, {Sd('A'), Sd(13), Sd('B')}, {{0, 2, 3}}, 3},
      {"LfEndsAfterLf", {lf, 16}, {Sd('A'), Rd(10), Sd('B')}, {{0, 1, 2}, {2, 2, 1}}, 3},
      {"CrShownIdleOf13Ends",
       {cr, 16, true, 13},
       {Sd('A'), Idle(13), Sd('B')},
       {{0, 1, 2}, {2, 2, 1}},
       3},
      {"CrShownIdleOf269Ends",
       {cr, 16, true, 1},
       {Sd('A'), Idle(269), Sd('B')},
       {{0, 1, 2}, {2, 2, 1}},
       3},
      {"CrHiddenIdleOf13DoesNotEnd",
       {cr, 16, true, 14},
       {Sd('A'), Idle(13), Sd('B')},
       {{0, 2, 2}},
       3},
      {"CrMinuteStampOf0413Ends",
       {cr, 16, false, 1, true},
       {Sd('A'), MinuteStamp(12, 24, 4, 13), Sd('B')},
       {{0, 1, 2}, {2, 2, 1}},
       3},
      {"CrByCountAsWell",
       {cr, 2},
       {Sd('A'), Sd('B'), Sd(13)},
       {{0, 1, 2}, {2, 2, 1}, {0, 0, 0}},
       3},
      {"UnknownModeSplitsByCountOnly",
       {static_cast<TViewMode>(7), 2},
       {Sd(13), Rd(10), Sd('x')},
       {{0, 1, 2}, {2, 2, 1}},
       3},
  };
}

class SplitTest : public CaptureFixture, public ::testing::WithParamInterface<TSplitCase> {};

TEST_P(SplitTest, LinesOfTheWordStream) {
  const TSplitCase& c = GetParam();
  // Lines are split as the words arrive, so every option must be set before Feed.
  FVars->ViewMode = c.Settings.Mode;
  FVars->NumOfCol = c.Settings.NumOfCol;
  FVars->SetVisibleIdle(c.Settings.VisibleIdle);
  FVars->SetIdleTime(c.Settings.IdleTime);
  FVars->SetVisibleTime(c.Settings.VisibleTime);
  Feed(c.Words);
  EXPECT_EQ(Lines(), c.Lines);
  EXPECT_EQ(gNextWordIndex, c.NextWordIndex);
  // The count matches the records, so Lines() really is the whole list.
  EXPECT_EQ(gLineItemAnaHolder->GetCount(), static_cast<std::int32_t>(c.Lines.size()));
  // Re-splitting the stored words gives the same lines.
  gLogAnalyzer->Reanalyze();
  EXPECT_EQ(Lines(), c.Lines);
}

INSTANTIATE_TEST_SUITE_P(ViewModes, SplitTest, ::testing::ValuesIn(SplitCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

using LineListTest = CaptureFixture;

TEST_F(LineListTest, NewAndClearedListHoldsOneEmptyLine) {
  // The first round checks the fresh fixture. The second checks that Clear, called with the
  // holder's lock held, resets the list to one empty line, gNextWordIndex to 0 and the hit range
  // to 0..-1.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(gLineItemAnaHolder->GetCount(), 1);
    const std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(0);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->Record(), (TLineRecord{0, 0, 0, false}));
    EXPECT_FALSE(gLineItemAnaHolder->GetItem(1).has_value());
    EXPECT_EQ(gNextWordIndex, 0);
    EXPECT_EQ(gHitStart, 0);
    EXPECT_EQ(gHitEnd, -1);
    EXPECT_EQ(gLineItemAnaHolder->FindHitLine(), 0);
    Feed(DataWords(20));
    gHitStart = 3;
    gHitEnd = 4;
    std::lock_guard lock(gLineItemAnaHolder->Lock());
    gLineItemAnaHolder->Clear();
  }
}

TEST_F(LineListTest, FindHitLine) {
  Feed(DataWords(32));  // lines 0..15, 16..31 and an empty line
  struct Case {
    std::int32_t Start, End, Line;
  } cases[] = {
      {20, 22, 1}, {0, 0, 0}, {15, 16, 0}, {16, 16, 1}, {31, 31, 1}, {40, 41, -1}, {7, -1, 0},
  };
  for (const Case& c : cases) {
    gHitStart = c.Start;
    gHitEnd = c.End;
    EXPECT_EQ(gLineItemAnaHolder->FindHitLine(), c.Line) << c.Start << ".." << c.End;
  }
}

TEST_F(LineListTest, FindHitLineBeyondOneBatchOfLines) {
  FVars->NumOfCol = 1;
  Feed(DataWords(10000));
  gHitStart = 9000;
  gHitEnd = 9001;
  EXPECT_EQ(gLineItemAnaHolder->FindHitLine(), 9000);
}

// SetComplete on a copy from GetItem writes the flag back to that line of the list, and
// ClearComplete(0, 5) clears it again.
TEST_F(LineListTest, CompleteFlagGoesBackToTheListUnlessItWasRebuilt) {
  FVars->NumOfCol = 2;
  Feed({Sd('a'), Sd('b'), Sd('c'), Sd('d'), Sd('e')});
  std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(1);
  ASSERT_TRUE(line.has_value());
  line->SetComplete(true);
  EXPECT_TRUE(line->Complete);
  EXPECT_EQ(Lines(), (std::vector<TLineRecord>{{0, 1, 2}, {2, 3, 2, true}, {4, 4, 1}}));

  gLineItemAnaHolder->ClearComplete(0, 5);
  EXPECT_FALSE(Lines()[1].Complete);

  // A copy taken before a rebuild must not mark a line of the new list.
  std::optional<CLineItemAna> stale = gLineItemAnaHolder->GetItem(0);
  gLogAnalyzer->Reanalyze();
  stale->SetComplete(true);
  EXPECT_FALSE(Lines()[0].Complete);
  // A plain line (not from the list) only sets its own flag.
  CLineItemAna loose(TLineRecord{0, 1, 2});
  loose.SetComplete(true);
  EXPECT_FALSE(Lines()[0].Complete);
}

// CopyLines replaces the contents of out, which is why {9,9,9} disappears. The range is clamped to
// the 3 lines: a start of -2 becomes 0 and then takes one line, and a start at or past the end
// gives nothing.
TEST_F(LineListTest, CopyLinesClampsToTheList) {
  Feed(DataWords(40));
  std::vector<TLineRecord> out{{9, 9, 9}};
  gLineItemAnaHolder->CopyLines(1, 100, out);
  EXPECT_EQ(out, (std::vector<TLineRecord>{{16, 31, 16}, {32, 39, 8}}));
  gLineItemAnaHolder->CopyLines(3, 1, out);
  EXPECT_TRUE(out.empty());
  gLineItemAnaHolder->CopyLines(-2, 1, out);
  EXPECT_EQ(out, (std::vector<TLineRecord>{{0, 15, 16}}));
  gLineItemAnaHolder->CopyLines(0, 0, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(LineListTest, ManyLinesAcrossChunks) {
  FVars->NumOfCol = 3;
  Feed(DataWords(3 * 10000 + 1));
  EXPECT_EQ(gLineItemAnaHolder->GetCount(), 10001);
  const std::optional<CLineItemAna> line = gLineItemAnaHolder->GetItem(5000);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->Record(), (TLineRecord{15000, 15002, 3}));
  EXPECT_EQ(gLineItemAnaHolder->GetItem(10000)->Record(), (TLineRecord{30000, 30000, 1}));
}

}  // namespace
