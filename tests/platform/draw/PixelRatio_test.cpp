// Bitmaps of a device pixel ratio above 1, as for a scaled desktop: drawn in logical pixels at
// the finer device pixels.
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "support/GuiApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Bitmap;
using platform::Canvas;

constexpr int kWidth = 40;
constexpr int kHeight = 24;

struct Drawing {
  const char* Name;
  std::function<void(Canvas&)> Draw;
};

// Everything but text: each logical pixel becomes a whole block of device pixels.
const std::vector<Drawing> kShapes{
    {"fill",
     [](Canvas& c) {
       c.SetBrushColor(0x00C0FF);
       c.FillRect({3, 2, 17, 9});
     }},
    {"frame",
     [](Canvas& c) {
       c.SetBrushColor(platform::clRed);
       c.FrameRect({1, 1, 30, 20});
     }},
    {"solid rectangle",
     [](Canvas& c) {
       c.SetBrushColor(0xC0FFC0);
       c.Rectangle(5, 4, 25, 15);
     }},
    {"dotted rectangle",
     [](Canvas& c) {
       c.SetPenStyle(platform::PenStyle::Dot);
       c.SetPenColor(platform::clRed);
       c.Rectangle(2, 3, 21, 12);
     }},
};

QImage DrawnAt(double ratio, const std::function<void(Canvas&)>& draw) {
  Bitmap bitmap;
  bitmap.SetPixelRatio(ratio);
  bitmap.SetSize(kWidth, kHeight);
  draw(bitmap.GetCanvas());
  return bitmap.Image().copy();
}

// The picture of ratio 1 with every pixel made a block of Ratio x Ratio.
QImage Doubled(const QImage& image, int ratio) {
  QImage big = image.scaled(image.size() * ratio);
  big.setDevicePixelRatio(ratio);
  return big;
}

void TextDrawing(Canvas& c) {
  c.SetFontHeight(16);
  c.SetBrushColor(platform::clWhite);
  c.TextOut(2, 3, "$4A Kw");
}

// Of the colour changes between neighbours along the rows, those that fall inside a block of
// Ratio device pixels.
int EdgesInsideBlocks(const QImage& image, int ratio) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 1; x < image.width(); ++x)
      n += x % ratio != 0 && image.pixel(x, y) != image.pixel(x - 1, y) ? 1 : 0;
  }
  return n;
}

class PixelRatioTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::EnsureGuiApp(); }
};

TEST_F(PixelRatioTest, ShapesCoverWholeBlocksOfDevicePixels) {
  for (const int ratio : {2, 3}) {
    for (const Drawing& d : kShapes) {
      SCOPED_TRACE(::testing::Message() << d.Name << " at " << ratio);
      const QImage image = DrawnAt(ratio, d.Draw);
      EXPECT_EQ(image.size(), QSize(kWidth, kHeight) * ratio);
      EXPECT_EQ(image, Doubled(DrawnAt(1.0, d.Draw), ratio));
    }
  }
}

TEST_F(PixelRatioTest, TextIsDrawnAtTheDevicePixelsInTheSameCell) {
  const QImage one = DrawnAt(1.0, TextDrawing);
  const QImage two = DrawnAt(2.0, TextDrawing);
  // Not the small picture doubled: the glyphs have edges within the blocks.
  EXPECT_NE(two, Doubled(one, 2));
  EXPECT_GT(EdgesInsideBlocks(two, 2), EdgesInsideBlocks(two, 1) / 4);
  // The same advance, and the ink within the same logical cell.
  Bitmap a;
  Bitmap b;
  b.SetPixelRatio(2.0);
  for (Bitmap* bitmap : {&a, &b}) {
    bitmap->SetSize(kWidth, kHeight);
    bitmap->GetCanvas().SetFontHeight(16);
  }
  EXPECT_EQ(b.GetCanvas().TextWidth("$4A Kw"), a.GetCanvas().TextWidth("$4A Kw"));
  const auto inkBounds = [](const QImage& image, int ratio) {
    QRect r;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128)
          r |= QRect(x / ratio, y / ratio, 1, 1);
      }
    }
    return r;
  };
  const QRect inkOne = inkBounds(one, 1);
  const QRect inkTwo = inkBounds(two, 2);
  EXPECT_LE(std::abs(inkTwo.left() - inkOne.left()), 1);
  EXPECT_LE(std::abs(inkTwo.right() - inkOne.right()), 1);
  EXPECT_LE(std::abs(inkTwo.top() - inkOne.top()), 1);
  EXPECT_LE(std::abs(inkTwo.bottom() - inkOne.bottom()), 1);
}

// A move of the picture on itself, as the line view scrolls, gives what drawing it at the new
// place gives; also at a fractional ratio, for moves of whole device pixels.
TEST_F(PixelRatioTest, MovingThePictureMeetsDrawingItThere) {
  struct Case {
    double Ratio;
    int Distance;
  } cases[] = {{2.0, 5}, {2.0, -3}, {3.0, 4}, {1.5, 2}, {1.5, -4}, {1.25, 4}};
  const auto draw = [](Canvas& c, int dy) {
    c.SetBrushColor(platform::clBtnFace);
    c.FillRect({0, 0, kWidth, kHeight});
    c.SetBrushColor(0xC0FFC0);
    c.Rectangle(3, 8 + dy, 30, 14 + dy);
    c.SetBrushColor(platform::clRed);
    c.FillRect({6, 9 + dy, 9, 12 + dy});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Distance << " at " << c.Ratio);
    Bitmap moved;
    moved.SetPixelRatio(c.Ratio);
    moved.SetSize(kWidth, kHeight);
    Canvas& canvas = moved.GetCanvas();
    draw(canvas, 0);
    if (c.Distance >= 0) {
      canvas.CopyRect({0, c.Distance, kWidth, kHeight}, canvas,
                      {0, 0, kWidth, kHeight - c.Distance});
    } else {
      canvas.CopyRect({0, 0, kWidth, kHeight + c.Distance}, canvas,
                      {0, -c.Distance, kWidth, kHeight});
    }
    const QImage expected = DrawnAt(c.Ratio, [&](Canvas& fresh) { draw(fresh, c.Distance); });
    // The band the move wrote; the one it uncovered keeps the old pixels.
    const int top = platform::ToDevicePixels(std::max(c.Distance, 0), c.Ratio);
    const int bottom = platform::ToDevicePixels(kHeight + std::min(c.Distance, 0), c.Ratio);
    const QRect written(0, top, expected.width(), bottom - top);
    EXPECT_EQ(moved.Image().copy(written), expected.copy(written));
  }
}

TEST_F(PixelRatioTest, FillsSideBySideLeaveNoGapAtAFractionalRatio) {
  const QImage image = DrawnAt(1.25, [](Canvas& c) {
    c.SetBrushColor(platform::clBlack);
    for (int x = 0; x < kWidth; x += 3)
      c.FillRect({x, 0, std::min(x + 3, kWidth), kHeight});
  });
  for (int x = 0; x < image.width(); ++x)
    EXPECT_EQ(image.pixel(x, 10), 0xFF000000u) << x;
}

TEST_F(PixelRatioTest, ANewRatioKeepsThePictureStretchedUntilItIsDrawnAgain) {
  Bitmap bitmap;
  bitmap.SetSize(kWidth, kHeight);
  bitmap.GetCanvas().SetBrushColor(platform::clRed);
  bitmap.GetCanvas().FillRect({0, 0, kWidth / 2, kHeight});
  (void)bitmap.TakeChangedRect();
  bitmap.SetPixelRatio(2.0);
  EXPECT_EQ(bitmap.Width(), kWidth);
  EXPECT_EQ(bitmap.Image().size(), QSize(kWidth, kHeight) * 2);
  EXPECT_EQ(bitmap.Image().pixel(kWidth - 1, 5), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Image().pixel(kWidth, 5), 0xFFFFFFFFu);
  EXPECT_EQ(bitmap.TakeChangedRect(), (platform::Rect{0, 0, kWidth, kHeight}));
  EXPECT_EQ(bitmap.GetCanvas().PixelRatio(), 2.0);
  // Nothing sensible is no ratio at all.
  for (const double nonsense : {0.0, -2.0, std::nan("")}) {
    bitmap.SetPixelRatio(nonsense);
    EXPECT_EQ(bitmap.PixelRatio(), 1.0);
    bitmap.SetPixelRatio(2.0);
  }
}

}  // namespace
