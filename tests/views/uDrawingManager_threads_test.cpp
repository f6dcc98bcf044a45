// The line view drawn on the main thread while the capture thread appends words.
#include "views/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace words;

class DrawWhileCapturingTest : public ViewFixture, public ::testing::WithParamInterface<TViewMode> {
 protected:
  // Draws the page afresh and tells whether it looks as the incremental redraw left it: a line
  // drawn half-built and then kept as complete would differ.
  [[nodiscard]] bool EqualsFullRedraw() {
    const QImage incremental = Image();
    FManager->InvalidateView();
    FManager->Draw();
    return Image() == incremental;
  }
};

TEST_P(DrawWhileCapturingTest, TicksNeverKeepAHalfBuiltLine) {
  FVars->ViewMode = GetParam();
  FVars->SetVisibleIdle(true);
  FVars->SetViewStyle(static_cast<std::uint8_t>(TViewStyle::Kanji));
  constexpr int kWords = 60000;
  constexpr int kBatch = 1000;
  std::atomic<bool> done{false};
  std::atomic<int> ticks{0};
  std::thread capture([&] {
    for (int i = 0; i < kWords; ++i) {
      // Each batch begins once the main thread has drawn since the last one, so that ticks and
      // words always overlap, however fast either side runs.
      if (i % kBatch == 0) {
        while (ticks.load() < i / kBatch)
          std::this_thread::yield();
      }
      const CaptureWord byte = static_cast<CaptureWord>((i * 13 + 0x81) & 0xFF);
      CaptureWord w = i % 17 < 8 ? Sd(byte) : Rd(byte);
      if (i % 101 == 0)
        w |= uPeliData::kParityError;
      gLogAnalyzer->AddData(i % 29 == 0 ? Idle(static_cast<std::uint32_t>(i % 5000)) : w);
    }
    done = true;
  });
  bool rebuilt = false;
  while (!done) {
    FManager->Draw();
    ++ticks;
    // A view command while words arrive: the lines are built anew under the capture.
    if (!rebuilt && gVMemory->Count() > kWords / 2) {
      FManager->ToggleTime();
      rebuilt = true;
    }
    // Now and then away from the end and back, so that scrolled images are reused too.
    if (ticks % 7 == 0) {
      FManager->SetAutoScroll(false);
      FManager->ScrollUpTo(std::max(Top() - 3, 0));
      FManager->Draw();
      FManager->SetAutoScroll(true);
    }
  }
  capture.join();
  FManager->Draw();
  EXPECT_EQ(gVMemory->Count(), kWords);
  EXPECT_EQ(gNextWordIndex, kWords);
  EXPECT_TRUE(EqualsFullRedraw()) << "after " << ticks.load() << " ticks";
  EXPECT_GE(ticks.load(), kWords / kBatch - 1);
}

INSTANTIATE_TEST_SUITE_P(ViewModes, DrawWhileCapturingTest,
                         ::testing::Values(TViewMode::Heap, TViewMode::SeparateTarget),
                         [](const auto& info) {
                           return info.param == TViewMode::Heap ? "Heap" : "Packet";
                         });

}  // namespace
