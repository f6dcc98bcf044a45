/*
 * Tests the capture searchers for data values, line errors and signal status over words that
 * CaptureFixture feeds into the store. All three share one position in the globals gHitStart and
 * gHitEnd. A hit sets both to its first and last word; a miss sets gHitEnd to -1 and leaves
 * gHitStart at the word the search began from. FindNext and FindPrevious then begin one word past
 * gHitStart, clamped to the ends of the store. The file also covers the token parser behind the
 * value lists and the paged reader CWordReader.
 */
#include "search/uFind.h"

#include "analysis/CaptureFixture.h"
#include "analysis/uLineItemAna.h"
#include "capture/uVMemory.h"
#include "platform/text/ConvertError.h"
#include "search/uWordReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace words;

// Plain data values, used bare as words whose low byte is the value: 65, 66 and 67 in the
// patterns.
constexpr CaptureWord A = 0x41;
constexpr CaptureWord B = 0x42;
constexpr CaptureWord C = 0x43;
constexpr CaptureWord kParity = uPeliData::kParityError;
constexpr CaptureWord kFraming = uPeliData::kFramingError;
constexpr CaptureWord kOverrun = uPeliData::kOverrun;
// Signal bits set on data words for the status searches; word searches ignore them, so they are
// not part of the value.
constexpr CaptureWord kSdOn = 0x8000;
constexpr CaptureWord kRdOn = 0x4000;

enum class TKind { Words, Error, Status };

// Maps a kind to its searcher, so one table can drive all three through the CFind base.
std::unique_ptr<CFind> MakeFinder(TKind kind) {
  switch (kind) {
    case TKind::Words:
      return std::make_unique<CFindWords>();
    case TKind::Error:
      return std::make_unique<CFindError>();
    case TKind::Status:
      return std::make_unique<CFindStatus>();
  }
  return nullptr;
}

// How a search is started: from the find dialog (edge or cursor, down or up) or by the Find Up
// and Find Down commands.
enum class TOp { DownEdge, UpEdge, DownCursor, UpCursor, Next, Previous };

// The dialog forms set both direction flags before FindFirst. Next and Previous leave the flags to
// FindNext and FindPrevious, which set the direction themselves, as EmptyStoreChangesNothing
// shows.
bool Start(CFind& finder, TOp op) {
  switch (op) {
    case TOp::DownEdge:
    case TOp::UpEdge:
    case TOp::DownCursor:
    case TOp::UpCursor:
      finder.FParam.FForward = op == TOp::DownEdge || op == TOp::DownCursor;
      finder.FParam.FFromCursor = op == TOp::DownCursor || op == TOp::UpCursor;
      return finder.FindFirst();
    case TOp::Next:
      return finder.FindNext();
    case TOp::Previous:
      return finder.FindPrevious();
  }
  return false;
}

// One search and the position expected after it; a HitEnd of -1 marks a miss, and HitStart then
// gives the word the search began from.
struct TStep {
  TOp Op;
  bool Found;
  std::int32_t HitStart;
  std::int32_t HitEnd;
};

using THit = std::pair<std::int32_t, std::int32_t>;

// Every hit in one direction, from the edge on: stops at a miss, or when the clamp at the end
// of the data reports the same hit again.
std::vector<THit> AllHits(CFind& finder, bool forward) {
  std::vector<THit> hits;
  bool found = Start(finder, forward ? TOp::DownEdge : TOp::UpEdge);
  while (found) {
    const THit hit{gHitStart, gHitEnd};
    if (!hits.empty() && hits.back() == hit)
      break;
    hits.push_back(hit);
    found = forward ? finder.FindNext() : finder.FindPrevious();
  }
  return hits;
}

class FindTest : public CaptureFixture {};

TEST_F(FindTest, WordSearchesStepOnFromTheFirstWordOfTheHit) {
  struct Case {
    const char* Name;
    std::vector<CaptureWord> Words;
    const char* Pattern;
    std::vector<TStep> Steps;
  };
  // Worked example, repeated misses on B B B: DownEdge starts and fails at 0. Each Next starts one
  // past gHitStart: 1, then 2, then 3 clamped to 2. Previous starts at 1, and UpEdge starts at the
  // last word, 2.
  const Case cases[] = {
      {"next hit after the first word of the last one",
       {A, B, A, B, A},
       "65 66",
       {{TOp::DownEdge, true, 0, 1}, {TOp::Next, true, 2, 3}, {TOp::Next, false, 3, -1}}},
      {"hits overlap",
       {A, A, A},
       "65 65",
       {{TOp::DownEdge, true, 0, 1}, {TOp::Next, true, 1, 2}, {TOp::Next, false, 2, -1}}},
      {"words that are no data words lie inside the hit",
       {A, Idle(5), MinuteStamp(12, 25, 13, 7), kOther, B},
       "65 66",
       {{TOp::DownEdge, true, 0, 4}, {TOp::UpEdge, true, 0, 4}}},
      {"directions, errors and signal levels do not count",
       {Sd(A) | 0x38FF00, Rd(B)},
       "65 66",
       {{TOp::DownEdge, true, 0, 1}}},
      {"no hit begins at an idle word, even one whose low byte is the first value",
       {Idle(A), A, B},
       "65 66",
       {{TOp::DownEdge, true, 1, 2}, {TOp::Previous, false, 0, -1}}},
      {"a hit on the last word is found again going down",
       {B, B, A},
       "65",
       {{TOp::DownEdge, true, 2, 2}, {TOp::Next, true, 2, 2}, {TOp::DownCursor, true, 2, 2}}},
      {"a hit on word 0 is found again going up",
       {A, B, B},
       "65",
       {{TOp::UpEdge, true, 0, 0}, {TOp::Previous, true, 0, 0}, {TOp::UpCursor, true, 0, 0}}},
      {"down from the cursor after a clear never examines word 0",
       {A, B},
       "65",
       {{TOp::DownCursor, false, 1, -1}}},
      {"down from the cursor after a clear starts at word 1",
       {A, A},
       "65",
       {{TOp::DownCursor, true, 1, 1}}},
      {"up from the cursor after a clear examines word 0",
       {A, B},
       "65",
       {{TOp::UpCursor, true, 0, 0}}},
      {"up from the cursor after a clear examines word 0 only",
       {B, A},
       "65",
       {{TOp::UpCursor, false, 0, -1}}},
      {"up from the edge starts at the last word",
       {A, B, A, B},
       "66 65",
       {{TOp::UpEdge, true, 1, 2}, {TOp::Previous, false, 0, -1}}},
      {"after a miss the other direction finds the last hit again",
       {B, A, B},
       "65",
       {{TOp::DownEdge, true, 1, 1}, {TOp::Next, false, 2, -1}, {TOp::Previous, true, 1, 1}}},
      {"after a hit the other direction passes it over",
       {A, B, A},
       "65",
       {{TOp::DownEdge, true, 0, 0}, {TOp::Next, true, 2, 2}, {TOp::Previous, true, 0, 0}}},
      {"repeated misses move one word per search up to the clamp",
       {B, B, B},
       "65",
       {{TOp::DownEdge, false, 0, -1},
        {TOp::Next, false, 1, -1},
        {TOp::Next, false, 2, -1},
        {TOp::Next, false, 2, -1},
        {TOp::Previous, false, 1, -1},
        {TOp::UpEdge, false, 2, -1}}},
      {"values outside 0 to 255 are never found", {A, B}, "321", {{TOp::DownEdge, false, 0, -1}}},
      {"a negative value is not cut to a byte", {A, B}, "-191", {{TOp::DownEdge, false, 0, -1}}},
      {"a large second value is not cut to a byte",
       {A, A, 0x00},
       "65 256",
       {{TOp::DownEdge, false, 0, -1}}},
      {"hexadecimal and signed tokens", {A, B, C}, "$41 x42 0X43", {{TOp::DownEdge, true, 0, 2}}},
      {"more hexadecimal and signed tokens",
       {A, B, C},
       "+65 0x42 X43",
       {{TOp::UpEdge, true, 0, 2}}},
      {"several blanks between tokens and blanks at the end",
       {A, B},
       "65   66  ",
       {{TOp::DownEdge, true, 0, 1}}},
      {"a pattern longer than the capture",
       {A, B},
       "65 66 67",
       {{TOp::DownEdge, false, 0, -1}, {TOp::UpEdge, false, 1, -1}}},
      {"a pattern that runs into the end of the capture",
       {B, A, B},
       "65 66 67",
       {{TOp::DownEdge, false, 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing empties the store and the position, so each case starts on fresh data; the cursor
    // cases rely on gHitStart being 0 afterwards.
    gLogAnalyzer->Clear();
    Feed(c.Words);
    // Each case gets a new searcher, but gHitStart carries over between the steps of a case.
    CFindWords finder;
    finder.FParam.FWords = c.Pattern;
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
      const TStep& step = c.Steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      EXPECT_EQ(Start(finder, step.Op), step.Found);
      EXPECT_EQ(gHitStart, step.HitStart);
      EXPECT_EQ(gHitEnd, step.HitEnd);
    }
  }
}

TEST_F(FindTest, EachSearcherFindsItsHitsInBothDirections) {
  // Words 0 and 7 are no data words and must never be hit; the others vary one error or signal bit
  // at a time, mostly on the same value.
  Feed({
      uPeliData::MakeWord(ckIdle, 0x38FF41),       // 0: every error and signal bit, but no data
      Sd(A),                                       // 1
      Sd(A) | kParity,                             // 2
      Sd(A) | kFraming,                            // 3
      Sd(A) | kOverrun,                            // 4
      Sd(A) | kSdOn,                               // 5
      Sd(A) | kSdOn | kRdOn,                       // 6
      MinuteStamp(12, 25, 13, 7),                  // 7: 0x03319347, SD bit and low byte 'G' set
      Rd(B) | kSdOn | kRdOn | kParity | kFraming,  // 8
      Sd(0x47),                                    // 9
  });
  struct Case {
    const char* Name;
    TKind Kind;
    CFindParam Param;
    std::vector<THit> Down;
  };
  const auto words = [](const char* w) {
    CFindParam p;
    p.FWords = w;
    return p;
  };
  const auto errors = [](std::uint32_t mask) {
    CFindParam p;
    p.FErrorMask = mask;
    return p;
  };
  const auto status = [](std::uint32_t mask, std::uint32_t value) {
    CFindParam p;
    p.FStatusMask = mask;
    p.FStatusValue = value;
    return p;
  };
  // The up hits are the down ones reversed, checked in the loop below. An error search with no
  // error bits finds nothing, and so does a status value with bits outside its mask.
  const Case cases[] = {
      {"one value", TKind::Words, words("65"), {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      {"a pair across a time stamp", TKind::Words, words("66 71"), {{8, 9}}},
      {"the stamp's low byte is no character", TKind::Words, words("71"), {{9, 9}}},
      {"parity errors", TKind::Error, errors(kParity), {{2, 2}, {8, 8}}},
      {"framing errors", TKind::Error, errors(kFraming), {{3, 3}, {8, 8}}},
      {"either error", TKind::Error, errors(kParity | kFraming), {{2, 2}, {3, 3}, {8, 8}}},
      {"no error chosen", TKind::Error, errors(0), {}},
      {"SD off", TKind::Status, status(kSdOn, 0), {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 9}}},
      {"SD on", TKind::Status, status(kSdOn, kSdOn), {{5, 5}, {6, 6}, {8, 8}}},
      {"SD on, RD off", TKind::Status, status(kSdOn | kRdOn, kSdOn), {{5, 5}}},
      {"no signal chosen: every data word",
       TKind::Status,
       status(0, 0),
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {8, 8}, {9, 9}}},
      {"a value outside the mask", TKind::Status, status(kSdOn, kRdOn), {}},
      {"a value in the kind byte", TKind::Status, status(0, 0x01000000), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::unique_ptr<CFind> finder = MakeFinder(c.Kind);
    finder->FParam = c.Param;
    EXPECT_EQ(AllHits(*finder, true), c.Down);
    const std::vector<THit> up(c.Down.rbegin(), c.Down.rend());
    EXPECT_EQ(AllHits(*finder, false), up);
  }
}

// More than eleven pages, so the first pages lie in the page file while they are searched.
TEST_F(FindTest, HitsAtTheEdgesOfTheStoreAndAcrossPages) {
  constexpr std::int32_t kPage = CWordReader::kPageWords;
  constexpr std::int32_t kCount = 12 * kPage + 100;
  // The filler is data words cycling through 64 values from 0x20, so it never holds 1, 2 or 3 and
  // never matches the word pattern.
  std::vector<CaptureWord> store(kCount);
  for (std::int32_t i = 0; i < kCount; ++i)
    store[static_cast<std::size_t>(i)] = Sd(0x20 + static_cast<std::uint32_t>(i % 64));
  const auto put = [&](std::int32_t at, std::vector<CaptureWord> ws) {
    for (CaptureWord w : ws)
      store[static_cast<std::size_t>(at++)] = w;
  };
  put(0, {Sd(1) | kParity, Rd(2), Sd(3)});
  // A word hit split by a page boundary with an idle word inside it. The idle word's signal bit
  // does not make it a status hit, and the parity error at kPage is found by the error search.
  put(kPage - 2, {Sd(1), Idle(7) | kSdOn, Rd(2) | kParity, Rd(3) | kSdOn});
  put(2 * kPage - 1, {Sd(1), Sd(2), Sd(3)});
  put(3 * kPage - 2, {Sd(1), Sd(2), Sd(5)});  // a near miss across a page boundary
  // A hit of three characters with more than two pages of idle gaps between them.
  put(100000, {Sd(1)});
  for (std::int32_t i = 100001; i <= 170000; ++i)
    store[static_cast<std::size_t>(i)] = Idle(static_cast<std::uint32_t>(i));
  put(170001, {Sd(2), Sd(3)});
  // Two status hits, one on each side of the boundary at 6 * kPage.
  put(6 * kPage - 1, {Sd(0x30) | kSdOn, Sd(0x31) | kSdOn});
  // Going up, a near miss that runs into the page above, then a hit further down the page.
  put(7 * kPage - 100, {Sd(1), Sd(2), Sd(3)});
  put(7 * kPage - 1, {Sd(1), Sd(2)});
  put(kCount - 3, {Sd(1), Sd(2), Rd(3) | kParity | kSdOn});
  Feed(store);
  {
    // Page 0 reported as not loaded confirms that the setup really pages; the lock guards gVMemory
    // while it is asked.
    const std::lock_guard lock(gVMemoryLock);
    ASSERT_FALSE(gVMemory->Page(0).FLoaded);
  }

  struct Case {
    const char* Name;
    TKind Kind;
    CFindParam Param;
    std::vector<THit> Down;
  };
  CFindParam words;
  words.FWords = "1 2 3";
  CFindParam errors;
  errors.FErrorMask = kParity;
  CFindParam status;
  status.FStatusMask = kSdOn;
  status.FStatusValue = kSdOn;
  // Worked example: the word hit at kPage - 2 runs to kPage + 1, because the idle word at kPage -
  // 1 lies inside it and the parity error on the 2 does not count.
  const Case cases[] = {
      {"words",
       TKind::Words,
       words,
       {{0, 2},
        {kPage - 2, kPage + 1},
        {2 * kPage - 1, 2 * kPage + 1},
        {100000, 170002},
        {7 * kPage - 100, 7 * kPage - 98},
        {kCount - 3, kCount - 1}}},
      {"errors", TKind::Error, errors, {{0, 0}, {kPage, kPage}, {kCount - 1, kCount - 1}}},
      {"status",
       TKind::Status,
       status,
       {{kPage + 1, kPage + 1},
        {6 * kPage - 1, 6 * kPage - 1},
        {6 * kPage, 6 * kPage},
        {kCount - 1, kCount - 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::unique_ptr<CFind> finder = MakeFinder(c.Kind);
    finder->FParam = c.Param;
    EXPECT_EQ(AllHits(*finder, true), c.Down);
    const std::vector<THit> up(c.Down.rbegin(), c.Down.rend());
    EXPECT_EQ(AllHits(*finder, false), up);
  }
}

TEST_F(FindTest, BadTokensRaiseOnlyWhereTheComparisonReachesThem) {
  struct Case {
    const char* Name;
    std::vector<CaptureWord> Words;
    const char* Pattern;
    TOp Op;
    const char* Error;  // nullptr: the search ends without one
    std::int32_t HitStart;
  };
  // On an error, gHitStart shows where the comparison started and gHitEnd is -1. Tokens are
  // converted one by one, so a bad token raises only after the words before it matched and a data
  // word is there to compare with it.
  const Case cases[] = {
      {"an empty list at the first data word", {Idle(1), A, B}, "", TOp::DownEdge, "''", 0},
      {"an empty list with no data word", {Idle(1), Idle(2)}, "", TOp::DownEdge, nullptr, 0},
      {"a blank at the start makes an empty first token", {A, B}, " 65", TOp::DownEdge, "''", 0},
      {"a bad second token after a matching first", {A, B}, "65 zz", TOp::DownEdge, "'zz'", 0},
      {"up from the edge the last word is examined first", {B, A, A}, "zz", TOp::UpEdge, "'zz'", 2},
      {"the first token never matches", {B, B}, "65 zz", TOp::DownEdge, nullptr, 0},
      {"no data word follows the match", {B, A, Idle(3)}, "65 zz", TOp::DownEdge, nullptr, 0},
      {"a tab is no separator", {A, B}, "65\t66", TOp::DownEdge, "'65\t66'", 0},
      {"the third token is not reached", {A, B}, "65 66 zz", TOp::DownEdge, nullptr, 0},
      {"the third token is reached", {A, B, C}, "65 66 zz", TOp::DownEdge, "'zz'", 0},
      {"from the cursor", {A, A, B}, "65 1.5", TOp::DownCursor, "'1.5'", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    gLogAnalyzer->Clear();
    Feed(c.Words);
    CFindWords finder;
    finder.FParam.FWords = c.Pattern;
    if (c.Error != nullptr) {
      try {
        (void)Start(finder, c.Op);
        ADD_FAILURE() << "no error";
      } catch (const platform::EConvertError& e) {
        // The message quotes the token as it stood, so its text also checks how the list was
        // split.
        EXPECT_EQ(e.what(), std::string(c.Error) + " は整数ではありません");
      }
    } else {
      EXPECT_FALSE(Start(finder, c.Op));
    }
    EXPECT_EQ(gHitStart, c.HitStart);
    EXPECT_EQ(gHitEnd, -1);
  }
}

TEST_F(FindTest, EmptyStoreChangesNothing) {
  for (TKind kind : {TKind::Words, TKind::Error, TKind::Status}) {
    const std::unique_ptr<CFind> finder = MakeFinder(kind);
    // On an empty store no token is converted, so the bad list raises nothing.
    finder->FParam.FWords = "zz";  // never converted
    finder->FParam.FErrorMask = kParity;
    for (TOp op :
         {TOp::DownEdge, TOp::UpEdge, TOp::DownCursor, TOp::UpCursor, TOp::Next, TOp::Previous}) {
      // The preset values show that a failed search on an empty store writes no position.
      gHitStart = 7;
      gHitEnd = 9;
      EXPECT_FALSE(Start(*finder, op));
      EXPECT_EQ(gHitStart, 7);
      EXPECT_EQ(gHitEnd, 9);
    }
    // The commands set the direction even so.
    EXPECT_FALSE(finder->FParam.FForward);
    EXPECT_FALSE(finder->FindNext());
    EXPECT_TRUE(finder->FParam.FForward);
  }
}

// The position belongs to no searcher: a new one from the cursor goes on from the last hit.
TEST_F(FindTest, ThePositionOutlivesTheSearcher) {
  Feed({A, A | kParity, B | kSdOn, A | kParity});
  auto words = std::make_unique<CFindWords>();
  words->FParam.FWords = "65";
  EXPECT_TRUE(Start(*words, TOp::DownEdge));
  EXPECT_EQ(gHitStart, 0);
  auto errors = std::make_unique<CFindError>();
  errors->FParam.FErrorMask = kParity;
  // DownCursor starts one past the words searcher's hit at 0, so a different searcher carries on
  // from it.
  EXPECT_TRUE(Start(*errors, TOp::DownCursor));
  EXPECT_EQ(gHitStart, 1);
  auto status = std::make_unique<CFindStatus>();
  status->FParam.FStatusMask = kSdOn;
  status->FParam.FStatusValue = kSdOn;
  EXPECT_TRUE(Start(*status, TOp::DownCursor));
  EXPECT_EQ(gHitStart, 2);
  EXPECT_TRUE(Start(*errors, TOp::UpEdge));
  EXPECT_EQ(gHitStart, 3);
  // FindPrevious starts at 3 - 1 = 2, where B is not 65, and goes on to 1; the parity bit there
  // does not matter to a word search.
  EXPECT_TRUE(words->FindPrevious());
  EXPECT_EQ(gHitStart, 1);
}

// The count is read afresh, and a store that was cleared and filled anew is read anew.
TEST_F(FindTest, SearchesReadTheStoreAsItIsNow) {
  CFindWords finder;
  finder.FParam.FWords = "65 66";
  std::vector<CaptureWord> store(40000, Sd(0x30));
  Feed(store);
  // The miss leaves gHitStart at 0, where the search began. Each FindNext below starts one word
  // further on, 1 and then 2, until the A and B appended at 40000 are reached.
  EXPECT_FALSE(Start(finder, TOp::DownEdge));
  Feed({A});
  EXPECT_FALSE(finder.FindNext());
  Feed({B});
  EXPECT_TRUE(finder.FindNext());
  EXPECT_EQ(gHitStart, 40000);
  EXPECT_EQ(gHitEnd, 40001);

  // After a clear, the next Feed fills the store from index 0 again instead of appending.
  gLogAnalyzer->Clear();
  store[39000] = A;
  store[39001] = B;
  Feed(store);
  EXPECT_TRUE(Start(finder, TOp::UpEdge));
  EXPECT_EQ(gHitStart, 39000);
  EXPECT_FALSE(finder.FindPrevious());

  // The list may change between searches, and is split again.
  finder.FParam.FWords = "48 48";
  EXPECT_TRUE(Start(finder, TOp::DownEdge));
  EXPECT_EQ(gHitStart, 0);
  EXPECT_EQ(gHitEnd, 1);
}

TEST_F(FindTest, MatchWritesTheHitOnlyOnSuccess) {
  // Words 0 and 3 are idle words whose low bytes hold values, word 1 is a data A with a parity
  // error and word 2 is a data B.
  Feed({Idle(A), A | kParity, B, Idle(B)});
  struct Case {
    TKind Kind;
    std::int32_t Index;
    bool Found;
    std::int32_t HitEnd;
  };
  const Case cases[] = {
      {TKind::Words, 0, false, -1},  {TKind::Words, 1, true, 2},  {TKind::Words, 2, false, -1},
      {TKind::Error, 0, false, -1},  {TKind::Error, 1, true, 1},  {TKind::Error, 2, false, -1},
      {TKind::Status, 0, false, -1}, {TKind::Status, 2, true, 2}, {TKind::Status, 3, false, -1},
  };
  for (const Case& c : cases) {
    // The label is the kind times 10 plus the index, so 21 is the error searcher at word 1.
    SCOPED_TRACE(static_cast<int>(c.Kind) * 10 + c.Index);
    const std::unique_ptr<CFind> finder = MakeFinder(c.Kind);
    finder->FParam.FWords = "65 66";
    finder->FParam.FErrorMask = kParity;
    gHitStart = 5;
    gHitEnd = -1;
    // Match tests that one index only. The word searcher hits words 1 to 2; the status searcher,
    // with its fields left as constructed, takes any data word but no idle one.
    EXPECT_EQ(finder->Match(c.Index), c.Found);
    EXPECT_EQ(gHitStart, c.Found ? c.Index : 5);
    EXPECT_EQ(gHitEnd, c.HitEnd);
  }
}

TEST(FindTokenTest, TokensReadAsIntegers) {
  struct Case {
    const char* Text;
    bool Ok;
    std::int32_t Value;
  } cases[] = {
      {"65", true, 65},
      {"  65", true, 65},
      {"+7", true, 7},
      {"-7", true, -7},
      {"$41", true, 65},
      {"x41", true, 65},
      {"X4a", true, 74},
      {"0x41", true, 65},
      {"0X41", true, 65},
      {"-x10", true, -16},
      {"+$10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"65 ", false, 0},
      {"65\t", false, 0},
      {"\t65", false, 0},
      {"6 5", false, 0},
      {"x", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"- 5", false, 0},
      {"65h", false, 0},
      {"1.0", false, 0},
      {"xx41", false, 0},
  };
  // Accepted: leading blanks, a sign, and a $, x, X, 0x or 0X hexadecimal prefix. Rejected:
  // trailing or inner blanks, tabs, a bare prefix, a sign apart from its digits, and values beyond
  // 32 bits; $FFFFFFFF still fits 32 bits and reads as -1.
  for (const Case& c : cases) {
    std::int32_t value = 12345;
    // A failed parse must leave the value untouched, hence the preset 12345.
    EXPECT_EQ(uFind::TryTokenToInt(c.Text, value), c.Ok) << '"' << c.Text << '"';
    EXPECT_EQ(value, c.Ok ? c.Value : 12345) << '"' << c.Text << '"';
  }
  // TokenToInt returns the value, or throws EConvertError where TryTokenToInt would return false.
  EXPECT_EQ(uFind::TokenToInt("x10"), 16);
  EXPECT_THROW((void)uFind::TokenToInt("6 5"), platform::EConvertError);
}

TEST_F(FindTest, ReaderCopiesGrowWithTheStore) {
  Feed(std::vector<CaptureWord>(10, Sd(0x30)));
  CWordReader reader;
  // Page hands out the words of a page as a vector; page 1 lies past the 10 words, so it is empty.
  EXPECT_EQ(reader.Page(0).size(), 10u);
  EXPECT_TRUE(reader.Page(1).empty());
  CaptureWord w = 0;
  EXPECT_FALSE(reader.Fetch(10, w));
  // The reader is kept across Feed: Fetch sees the appended words at once, and Page(0) grows from
  // 10 to 12.
  Feed({A, B});
  ASSERT_TRUE(reader.Fetch(11, w));
  EXPECT_EQ(w, B);
  EXPECT_EQ(reader.Page(0).size(), 12u);
  EXPECT_FALSE(reader.Fetch(12, w));
}

}  // namespace
