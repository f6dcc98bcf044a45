#include "analysis/uRingView.h"

#include "analysis/CaptureFixture.h"
#include "capture/uRingMemory.h"
#include "platform/draw/Bitmap.h"
#include "support/GuiApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kRows = 24;
constexpr int kPaints = 300;
constexpr int kResetEvery = 40;

// The value of a Hex entry "$XY ", or -1 when the text is not one.
int EntryValue(const std::string& text, std::size_t at) {
  if (text.size() < at + 4 || text[at] != '$' || text[at + 3] != ' ')
    return -1;
  unsigned value = 0;
  if (std::sscanf(text.c_str() + at + 1, "%2x", &value) != 1)
    return -1;
  return static_cast<int>(value);
}

// The capture thread feeds the bytes 0, 1, 2, ... (mod 256) in Hex, with other words among
// them, while the main thread paints and now and then resets. Every paint must have drawn whole
// rows: the rows above the highlighted one full, each row a run of consecutive bytes continuing
// the row above, the highlighted row never full (a full row is ended at once, under the same
// hold of the lock), the rows below it full from the last round or emptied by a reset.
class RingViewThreadsTest : public CaptureFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    test_support::EnsureGuiApp();
    FVars->DisplayFontSize = 12;
    FVars->RingCol = 80;
    FVars->RingRow = kRows;
    FTarget.SetSize(2000, 500);
    FRing = std::make_unique<CRingMemory>();
    gRingMemory = FRing.get();
    FView = std::make_unique<CRingView>(&FTarget.GetCanvas());
    gRingView = FView.get();
    FVars->DispMode = TDispMode::Ring;
  }
  void TearDown() override {
    FVars->DispMode = TDispMode::Normal;
    gRingView = nullptr;
    FView.reset();
    gRingMemory = nullptr;
    FRing.reset();
    CaptureFixture::TearDown();
  }

  void CheckShown() {
    const auto& lines = FView->GetShownLines();
    const int cur = FView->GetShownRow();
    ASSERT_GE(cur, 0);
    ASSERT_LT(cur, kRows);
    int previousLast = -1;
    for (int r = 0; r < kRows; ++r) {
      const CRingViewLine& line = lines[static_cast<std::size_t>(r)];
      ASSERT_EQ(line.FText.size(), static_cast<std::size_t>(4 * line.FCount)) << r;
      if (r == cur) {
        ASSERT_LT(line.FCount, 16) << r;
      } else if (r < cur) {
        ASSERT_EQ(line.FCount, 16) << "row " << r << " above the current row " << cur;
      } else {
        ASSERT_TRUE(line.FCount == 16 || line.FCount == 0) << r << ": " << line.FCount;
      }
      int last = -1;
      for (int i = 0; i < line.FCount; ++i) {
        const int value = EntryValue(line.FText, static_cast<std::size_t>(4 * i));
        ASSERT_GE(value, 0) << "row " << r << ": " << line.FText;
        if (last >= 0) {
          ASSERT_EQ(value, (last + 1) & 0xFF) << "row " << r << ": " << line.FText;
        } else if (r <= cur && previousLast >= 0) {
          ASSERT_EQ(value, (previousLast + 1) & 0xFF) << "row " << r << " after row " << r - 1;
        }
        last = value;
      }
      previousLast = r < cur ? last : -1;
    }
  }

  std::unique_ptr<CRingMemory> FRing;
  platform::Bitmap FTarget;
  std::unique_ptr<CRingView> FView;
};

// False: the words come straight to the view, as from the long-time sink, without the capture
// lock. True: through the normal sink in the ring display mode, under the capture lock.
TEST_P(RingViewThreadsTest, PaintsOnlyWholeRowsWhileTheCaptureThreadFeeds) {
  const bool throughSink = GetParam();
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> fed{0};
  std::thread feeder([&] {
    std::uint32_t byte = 0;
    std::uint64_t n = 0;
    while (!stop.load(std::memory_order_relaxed)) {
      // One word in eight is an idle gap or a time stamp, which the view skips.
      const CaptureWord w = n % 8 == 7 ? words::Idle(static_cast<std::uint32_t>(n & 0xFFFF))
                                       : words::Rd(byte++ & 0xFF);
      if (throughSink)
        gLogAnalyzer->AddData(w);
      else
        gRingView->AddWord(w);
      fed.store(++n, std::memory_order_relaxed);
    }
  });

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int redraws = 0;
  for (int i = 0; i < kPaints && !HasFatalFailure(); ++i) {
    // Let words arrive between two paints, so that each paint has something to draw.
    const std::uint64_t before = fed.load();
    while (fed.load() < before + 100 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    if (i % kResetEvery == kResetEvery - 1) {
      // Reset paints too: an empty screen, or the first words after it.
      FView->Reset();
    } else {
      FView->Paint();
    }
    redraws += FView->GetBitmap().TakeChangedRect().Height() > 0 ? 1 : 0;
    CheckShown();
  }
  stop = true;
  feeder.join();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "the capture thread made no progress";

  // Once the capture thread has ended, one more paint shows every word it gave.
  FView->Paint();
  CheckShown();
  const CRingViewLine last = FView->GetLine(FView->GetCurRow());
  EXPECT_EQ(FView->GetShownLines()[static_cast<std::size_t>(FView->GetShownRow())].FText,
            last.FText);
  EXPECT_GT(redraws, kPaints / 2);
  std::cout << "fed " << fed.load() << " words, " << redraws << " redraws\n";
}

INSTANTIATE_TEST_SUITE_P(Feeders, RingViewThreadsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "ThroughTheNormalSink" : "Direct";
                         });

}  // namespace
