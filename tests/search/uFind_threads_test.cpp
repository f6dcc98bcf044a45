#include "search/uFind.h"

#include "analysis/CaptureFixture.h"
#include "analysis/uLineItemAna.h"
#include "capture/uVMemory.h"
#include "search/uWordReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace words;

constexpr std::int32_t kPage = CWordReader::kPageWords;
// More than eleven pages, so the feeder and the searches move pages through the page file.
constexpr std::int32_t kTotal = 12 * kPage + 500;
constexpr CaptureWord kSdOn = 0x8000;

// Every page holds the sequence 1 2 3 at two places and one that runs into the next page; each
// occurrence is the characters 1, 2 (with SD on) and 3 (with a parity error), an idle gap
// after the first. Nothing else in the capture has SD on or an error.
constexpr std::int32_t kStarts[] = {10000, 20000, kPage - 2};

std::vector<std::int32_t> Occurrences() {
  std::vector<std::int32_t> starts;
  for (std::int32_t page = 0; page * kPage < kTotal; ++page) {
    for (std::int32_t offset : kStarts) {
      if (page * kPage + offset + 3 < kTotal)
        starts.push_back(page * kPage + offset);
    }
  }
  return starts;
}

CaptureWord WordAt(std::int32_t i) {
  static const CaptureWord kOccurrence[] = {Sd(1), Idle(9), Rd(2) | kSdOn,
                                            Sd(3) | uPeliData::kParityError};
  const std::int32_t page = i / kPage * kPage;
  for (std::int32_t offset : kStarts) {
    // The occurrence of this page, or the one of the page before that runs into this one.
    for (std::int32_t start : {page + offset, page - kPage + offset}) {
      const std::int32_t at = i - start;
      if (start >= 0 && start + 3 < kTotal && at >= 0 && at < 4)
        return kOccurrence[at];
    }
  }
  return i % 97 == 0 ? Idle(static_cast<std::uint32_t>(i))
                     : Sd(0x20 + static_cast<std::uint32_t>(i % 64));
}

class FindThreadsTest : public CaptureFixture {};

TEST(FindThreadsWords, TheTableOfTheCaptureIsWhatItSays) {
  const std::vector<std::int32_t> starts = Occurrences();
  ASSERT_EQ(starts.size(), 36U);
  for (std::int32_t s : starts) {
    EXPECT_EQ(WordAt(s), Sd(1)) << s;
    EXPECT_EQ(WordAt(s + 3), Sd(3) | uPeliData::kParityError) << s;
  }
  EXPECT_EQ(WordAt(kPage), Rd(2) | kSdOn);
  EXPECT_EQ(WordAt(kPage + 2), Sd(0x20 + (kPage + 2) % 64));
}

// The main thread searches while a capture thread appends: every hit is a real one, in order,
// none is passed over among the words stored before a search began, and no search sees a word
// that is not whole.
TEST_F(FindThreadsTest, SearchesWhileTheCaptureAppends) {
  const std::vector<std::int32_t> starts = Occurrences();
  std::atomic<bool> fed{false};
  std::thread feeder([&] {
    for (std::int32_t i = 0; i < kTotal; ++i)
      gLogAnalyzer->AddData(WordAt(i));
    fed = true;
  });

  CFindWords words;
  words.FParam.FWords = "1 2 3";
  CFindError errors;
  errors.FParam.FErrorMask = uPeliData::kParityError;
  CFindStatus status;
  status.FParam.FStatusMask = kSdOn;
  status.FParam.FStatusValue = kSdOn;
  CFindWords absent;
  absent.FParam.FWords = "1 3";

  // The last occurrence whose words all lie below Count, -1 when none does.
  const auto lastBelow = [&](std::int32_t count) {
    std::int32_t last = -1;
    for (std::size_t m = 0; m < starts.size() && starts[m] + 3 < count; ++m)
      last = static_cast<std::int32_t>(m);
    return last;
  };

  for (bool done = false, even = true; !done; even = !even) {
    done = fed;
    // Down through every hit.
    words.FParam.FForward = true;
    words.FParam.FFromCursor = false;
    std::int32_t count = gVMemory->Count();
    std::size_t m = 0;
    for (bool found = words.FindFirst(); found; found = words.FindNext()) {
      ASSERT_LT(m, starts.size());
      ASSERT_EQ(gHitStart, starts[m]);
      ASSERT_EQ(gHitEnd, starts[m] + 3);
      ++m;
      count = gVMemory->Count();
    }
    // The search that missed scanned up to at least the count before it.
    ASSERT_EQ(static_cast<std::int32_t>(m), lastBelow(count) + 1);

    // Up from the newest word: the last occurrence stored before the search.
    count = gVMemory->Count();
    errors.FParam.FForward = false;
    if (errors.FindFirst()) {
      const std::int32_t last = lastBelow(gHitStart + 1);
      ASSERT_GE(last, lastBelow(count));
      ASSERT_EQ(gHitStart, starts[static_cast<std::size_t>(last)] + 3);
    } else {
      ASSERT_EQ(lastBelow(count), -1);
    }
    // Up from there with another searcher: the signal state of the same occurrence.
    if (gHitEnd >= 0) {
      const std::int32_t error = gHitStart;
      status.FParam.FFromCursor = true;
      ASSERT_TRUE(status.FindFirst());
      ASSERT_EQ(gHitStart, error - 1);
    }
    absent.FParam.FForward = even;
    ASSERT_FALSE(absent.FindFirst());
  }
  feeder.join();
  EXPECT_EQ(gVMemory->Count(), kTotal);
}

}  // namespace
