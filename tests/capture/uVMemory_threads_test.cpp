#include "capture/uVMemory.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

CaptureWord W(std::int64_t i) {
  return static_cast<CaptureWord>(i) * 2654435761u + 1u;
}

// The capture thread appends while the main thread reads whatever the count already covers;
// pages move between memory and the page file meanwhile.
TEST(VMemoryThreadsTest, ReadersSeeEveryWordTheCountCovers) {
  testsupport::TempFolder folder;
  CVMemory store(folder.File("0tmp.vm"));
  constexpr std::int32_t kWords = 16 * CVMPage::kWords + 123;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (std::int32_t i = 0; i < kWords; ++i)
      store.Add(W(i));
    done = true;
  });

  std::int64_t checks = 0;
  std::int32_t mismatches = 0;
  std::vector<CaptureWord> block(1000);
  std::int32_t probe = 0;
  while (!done) {
    const std::int32_t count = store.Count();
    if (count == 0)
      continue;
    // The newest word, an old one (often swapped out) and a block across a page boundary.
    mismatches += store.GetWord(count - 1) != W(count - 1);
    probe = (probe + 40961) % count;
    mismatches += store.GetWord(probe) != W(probe);
    const std::int32_t from = count > 1000 ? count - 1000 : 0;
    const std::int32_t n = store.ReadWords(from, 1000, block.data());
    EXPECT_GE(n, count - from);
    for (std::int32_t k = 0; k < count - from; ++k)
      mismatches += block[static_cast<std::size_t>(k)] != W(from + k);
    (void)store.WriteError();
    ++checks;
  }
  writer.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(checks, 0);
  ASSERT_EQ(store.Count(), kWords);
  for (std::int32_t i = 0; i < kWords; ++i)
    ASSERT_EQ(store.GetWord(i), W(i)) << i;
  EXPECT_FALSE(store.WriteError());
}

}  // namespace
