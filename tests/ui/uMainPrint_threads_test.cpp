#include "analysis/uLogAnalyzer.h"
#include "analysis/uRingView.h"
#include "capture/uRingMemory.h"
#include "capture/uVMemory.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"

#include <QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using uitest::MainWindowTest;

// The capture thread's words while the main thread switches the ring view on and off: every
// word ends up in the store once, in the order of arrival, and no word reaches a freed ring.
TEST_F(MainWindowTest, RingViewSwitchedWhileWordsArriveKeepsEveryWordInOrder) {
  TfrmMain& form = CreateShown();
  constexpr CaptureWord kWords = 200000;
  std::atomic<CaptureWord> sent{0};
  std::thread capture([&sent] {
    for (CaptureWord w = 0; w < kWords; ++w) {
      gLogAnalyzer->AddData(w & 0xFF);
      sent.store(w + 1, std::memory_order_release);
    }
  });
  // Each switch waits for some words, so both modes see traffic; bounded by the thread's end.
  for (int i = 0; i < 20; ++i) {
    const CaptureWord before = sent.load(std::memory_order_acquire);
    while (sent.load(std::memory_order_acquire) < std::min(before + 2000, kWords))
      std::this_thread::yield();
    form.ActionRing->trigger();
  }
  capture.join();
  if (gGlobalVars->DispMode.load() == TDispMode::Ring)
    form.ActionRing->trigger();
  EXPECT_EQ(gRingMemory, nullptr);
  EXPECT_EQ(gRingView, nullptr);
  ASSERT_EQ(gVMemory->Count(), static_cast<std::int32_t>(kWords));
  std::vector<CaptureWord> stored(kWords);
  ASSERT_EQ(gVMemory->ReadWords(0, static_cast<std::int32_t>(kWords), stored.data()),
            static_cast<std::int32_t>(kWords));
  for (CaptureWord w = 0; w < kWords; ++w) {
    if (stored[w] != (w & 0xFF)) {
      ADD_FAILURE() << "word " << w << " is " << stored[w];
      break;
    }
  }
}

}  // namespace
