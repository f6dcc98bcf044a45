// The line view on a paint box of a screen with a device pixel ratio above 1, here a target
// bitmap of that ratio: the same layout in logical pixels, drawn at the finer pixels.
#include "views/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace words;

class RatioTest : public ViewFixture, public ::testing::WithParamInterface<double> {
 protected:
  // The layout again on a target of the given ratio, as a window moved to its screen does.
  void MoveToRatio(double ratio) {
    FTarget.SetPixelRatio(ratio);
    FManager->SetupView(kWidth, kHeight);
  }
  [[nodiscard]] bool EqualsFullRedraw() {
    const QImage incremental = Image();
    FManager->InvalidateView();
    FManager->Draw();
    return Image() == incremental;
  }
};

struct Layout {
  std::int32_t LinesPerPage;
  std::int32_t LineHeight;
  std::int32_t HeaderWidth;
  std::int32_t CellWidth;
  std::int32_t BitmapWidth;
  std::int32_t BitmapHeight;
  friend bool operator==(const Layout&, const Layout&) = default;
};

Layout TheLayout(const CDrawingManager& manager) {
  const platform::Bitmap& bitmap = manager.GetCanvas().GetScreenBitmap();
  return {manager.GetScreen().GetLinesPerPage(),
          gDrawParameter->LineHeight,
          gDrawParameter->HeaderWidth(),
          gDrawParameter->CellWidth,
          bitmap.Width(),
          bitmap.Height()};
}

TEST_P(RatioTest, LaysOutTheSameLogicalPixelsAndDrawsAtTheFinerOnes) {
  FeedLines(40);
  FManager->SetAutoScroll(false);
  FManager->Draw();
  const Layout atOne = TheLayout(*FManager);
  const QImage pictureAtOne = Image();
  platform::Canvas& canvas = FManager->GetCanvas().GetCanvas();
  const std::int32_t textWidth = canvas.TextWidth("$41");

  MoveToRatio(GetParam());
  FManager->Draw();
  EXPECT_EQ(TheLayout(*FManager), atOne);
  const QImage image = Image();
  EXPECT_EQ(image.size(), QSize(platform::ToDevicePixels(kWidth, GetParam()),
                                platform::ToDevicePixels(kHeight, GetParam())));
  EXPECT_EQ(image.devicePixelRatio(), GetParam());
  // The font keeps its logical size: the texts are as wide as at 1x.
  EXPECT_EQ(canvas.TextWidth("$41"), textWidth);

  // Back on a screen of ratio 1: the same pixels as before.
  MoveToRatio(1.0);
  FManager->Draw();
  EXPECT_EQ(Image(), pictureAtOne);
}

TEST_P(RatioTest, ScrollingAlwaysLeavesThePictureOfAFullRedraw) {
  MoveToRatio(GetParam());
  FManager->SetAutoScroll(false);
  std::vector<CaptureWord> words;
  for (int i = 0; i < 600; ++i) {
    const CaptureWord byte = static_cast<CaptureWord>(i * 7 & 0xFF);
    words.push_back(i % 23 < 9 ? Sd(byte) : Rd(byte));
  }
  Feed(words);
  const std::vector<std::pair<const char*, std::function<void()>>> moves{
      {"down 1", [&] { FManager->ScrollDownTo(Top() + 1); }},
      {"down 3", [&] { FManager->ScrollDownTo(Top() + 3); }},
      {"up 1", [&] { FManager->ScrollUpTo(std::max(Top() - 1, 0)); }},
      {"up 2", [&] { FManager->ScrollUpTo(std::max(Top() - 2, 0)); }},
      {"next page", [&] { FManager->NextPage(); }},
      {"repaint",
       [&] {
         FManager->InvalidateRect({0, 50, kWidth, 100});
       }},
  };
  FManager->ScrollTo(0);
  for (int round = 0; round < 2; ++round) {
    for (const auto& [name, move] : moves) {
      SCOPED_TRACE(name);
      FManager->Draw();
      move();
      FManager->Draw();
      EXPECT_TRUE(EqualsFullRedraw());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, RatioTest, ::testing::Values(1.25, 1.5, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

}  // namespace
