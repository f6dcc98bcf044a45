/*
 * Tests the paint box and the bitmaps it shows. A bitmap collects the rectangle that its drawing
 * and resizing touched, and TakeChangedRect hands that over and empties it. Drawing a bitmap on
 * the box's canvas makes the box show that bitmap: the same bitmap again at the same place
 * repaints only its changed rectangle, or nothing, while another bitmap or place repaints the
 * whole box. Where no bitmap covers the box, it shows the palette's button colour. The fixture
 * shows a box, waits until it is exposed and records its paints with a PaintRecorder.
 */
#include "platform/widgets/PaintBox.h"

#include "platform/draw/Bitmap.h"
#include "platform/files/FileStream.h"
#include "support/DarkPalette.h"
#include "support/GuiApp.h"
#include "support/PaintRecorder.h"
#include "support/PlatformPrint.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Bitmap;
using platform::PaintBox;
using platform::Rect;
using test_support::PaintRecorder;
using test_support::United;

// Opaque colours as QImage::pixel returns them, with the alpha byte FF.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The application palette's button colour at the time of the call, which the box shows wherever no
// bitmap covers it.
QRgb Face() {
  return QGuiApplication::palette().color(QPalette::Button).rgb();
}

TEST(BitmapChanges, CollectWhatDrawingAndResizingTouched) {
  test_support::EnsureGuiApp();
  Bitmap bitmap;
  bitmap.SetSize(100, 50);
  // A new size counts as a change of the whole bitmap; taking the rectangle empties it, so the
  // second take is empty.
  EXPECT_EQ(bitmap.TakeChangedRect(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(bitmap.TakeChangedRect(), (Rect{}));
  platform::Canvas& canvas = bitmap.GetCanvas();
  canvas.FillRect({10, 10, 20, 15});
  canvas.Rectangle(30, 5, 40, 12);
  // Rectangles are left, top, right, bottom: {10,10,20,15} and (30,5,40,12) unite to the smallest
  // left and top and the largest right and bottom, {10,5,40,15}.
  EXPECT_EQ(bitmap.TakeChangedRect(), (Rect{10, 5, 40, 15}));
  canvas.FillRect({90, 40, 130, 80});  // clipped to the bitmap
  // Right 130 and bottom 80 are clipped to the bitmap's 100 and 50.
  EXPECT_EQ(bitmap.TakeChangedRect(), (Rect{90, 40, 100, 50}));
  canvas.FillRect({5, 5, 5, 9});          // empty
  canvas.FillRect({-20, -20, -10, -10});  // outside
  EXPECT_EQ(bitmap.TakeChangedRect(), (Rect{}));
  // Only the destination {0,10,100,50} counts as changed, not the source it was read from.
  canvas.CopyRect({0, 10, 100, 50}, canvas, {0, 0, 100, 40});
  EXPECT_EQ(bitmap.TakeChangedRect(), (Rect{0, 10, 100, 50}));
  canvas.SetFontHeight(12);
  canvas.TextOut(40, 20, "41");
  const Rect text = bitmap.TakeChangedRect();
  // At least the text's cell: its advance wide and the font height high.
  EXPECT_LE(text.Left, 40);
  EXPECT_LE(text.Top, 20);
  EXPECT_GE(text.Right, 40 + canvas.TextWidth("41"));
  // The font height 12 below the top at 20 gives a bottom of at least 32.
  EXPECT_GE(text.Bottom, 32);
  // An upper bound as well, so a rectangle covering the whole row would fail.
  EXPECT_LE(text.Width(), 30);
}

class PaintBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::EnsureGuiApp();
    FBox = std::make_unique<PaintBox>();
    FBox->resize(120, 60);
    FBox->show();
    // The recorder is made only once the box is exposed, and Take drops the paints of its first
    // showing, so each test sees only the paints it caused.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FBox.get()));
    FRecorder.emplace(*FBox);
    FRecorder->Take();
    FBitmap = std::make_unique<Bitmap>();
    FBitmap->SetSize(100, 40);
  }
  void TearDown() override {
    FRecorder.reset();
    FBox.reset();
  }
  // Renders the box as it is now into an image, whose pixels are compared with the colours above.
  [[nodiscard]] QImage Shown() const { return FBox->grab().toImage(); }

  std::unique_ptr<PaintBox> FBox;
  std::optional<PaintRecorder> FRecorder;
  std::unique_ptr<Bitmap> FBitmap;
};

TEST_F(PaintBoxTest, ShowsTheLastBitmapDrawnAndTheButtonFaceAroundIt) {
  FBitmap->GetCanvas().SetBrushColor(platform::clRed);
  FBitmap->GetCanvas().FillRect({10, 10, 30, 30});
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  const QImage shown = Shown();
  // The 100x40 bitmap sits at 0,0 in the 120x60 box: (20,20) lies in the red fill, (50,20) in the
  // rest of the bitmap, white as a new bitmap is, and (110,20) and (50,50) to its right and below
  // it.
  EXPECT_EQ(shown.pixel(20, 20), kRed);
  EXPECT_EQ(shown.pixel(50, 20), kWhite);
  EXPECT_EQ(shown.pixel(110, 20), Face());
  EXPECT_EQ(shown.pixel(50, 50), Face());
}

TEST_F(PaintBoxTest, AroundTheBitmapTheSameFaceUnderADarkPalette) {
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  const QRgb light = Shown().pixel(110, 20);
  // While the dark palette is in place, the area outside the bitmap keeps the colour it had
  // before.
  const test_support::DarkPalette dark;
  EXPECT_EQ(Shown().pixel(110, 20), light);
  EXPECT_EQ(Shown().pixel(50, 50), light);
}

TEST_F(PaintBoxTest, RepaintsOnlyWhatChangedAndNothingWhenNothingDid) {
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_EQ(United(FRecorder->Take()), QRegion(0, 0, 120, 60)) << "a new bitmap: all of it";

  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  // The same bitmap, unchanged, at the same place: no paint at all.
  EXPECT_TRUE(FRecorder->Take().empty());

  FBitmap->GetCanvas().SetBrushColor(platform::clRed);
  FBitmap->GetCanvas().FillRect({10, 20, 30, 25});
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  // The fill {10,20,30,25} becomes a region at 10,20 of width 20 and height 5.
  EXPECT_EQ(United(FRecorder->Take()), QRegion(10, 20, 20, 5));
  EXPECT_EQ(Shown().pixel(15, 22), kRed);

  // The same bitmap at another place, or another bitmap: all of it again.
  FBox->GetCanvas().Draw(5, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_EQ(United(FRecorder->Take()), QRegion(0, 0, 120, 60));
  Bitmap other;
  other.SetSize(100, 40);
  FBox->GetCanvas().Draw(5, 0, other);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_EQ(United(FRecorder->Take()), QRegion(0, 0, 120, 60));
  // The other bitmap is new and white, so the red fill at the old place is gone.
  EXPECT_EQ(Shown().pixel(20, 22), kWhite);
}

TEST_F(PaintBoxTest, AFreedBitmapIsNeverPaintedFrom) {
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  // After the bitmap it last drew is freed, a repaint shows the button face where the bitmap was.
  FBitmap.reset();
  FBox->update();
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_EQ(Shown().pixel(20, 20), Face());
}

TEST_F(PaintBoxTest, ABitmapThatShrinksLeavesButtonFace) {
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  // Shrinking from 100 to 50 wide repaints the whole box, so the right half now shows the button
  // face.
  FBitmap->SetSize(50, 40);
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  // All of the box is repainted because the bitmap's size changed, not only its changed rectangle.
  EXPECT_EQ(United(FRecorder->Take()), QRegion(0, 0, 120, 60));
  EXPECT_EQ(Shown().pixel(80, 20), Face());
}

// A row wider than a picture can have: its pixels are refused, as when memory runs out, before
// any memory is asked for.
constexpr std::int32_t kWidthNeverAllocated = 100'000'000;

TEST_F(PaintBoxTest, ABitmapWhosePixelsCannotBeHadShowsNothingAndDrawsNothing) {
  FBitmap->GetCanvas().SetBrushColor(platform::clRed);
  FBitmap->GetCanvas().FillRect({0, 0, 100, 40});
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  // %1 and %2 in this text take the refused width and height, as the check below shows.
  platform::SetPictureErrorText("no room for %1 x %2");
  try {
    FBitmap->SetSize(kWidthNeverAllocated, 40);
    ADD_FAILURE() << "no PictureError";
  } catch (const platform::PictureError& e) {
    EXPECT_EQ(std::string(e.what()),
              "no room for " + std::to_string(kWidthNeverAllocated) + " x 40");
  }
  EXPECT_FALSE(FBitmap->HasPixels());
  EXPECT_TRUE(FBitmap->Image().isNull());
  // The width keeps the refused size although there are no pixels behind it.
  EXPECT_EQ(FBitmap->Width(), kWidthNeverAllocated);
  // Every drawing operation, a copy on itself, a copy onto another bitmap and a file: nothing
  // happens, and nothing reads or writes the missing pixels.
  platform::Canvas& canvas = FBitmap->GetCanvas();
  canvas.FillRect({0, 0, 50, 50});
  canvas.Rectangle(0, 0, 50, 50);
  canvas.SetFontHeight(12);
  canvas.TextOut(2, 2, "41");
  canvas.CopyRect({0, 10, 100, 40}, canvas, {0, 0, 100, 30});
  Bitmap other;
  other.SetSize(20, 20);
  other.GetCanvas().CopyRect({0, 0, 20, 20}, canvas, {0, 0, 20, 20});
  other.GetCanvas().Draw(0, 0, *FBitmap);
  // Saving a bitmap without pixels raises FileError.
  EXPECT_THROW(FBitmap->SaveToFile("/tmp/never-written.bmp"), platform::FileError);
  // The paint box shows the button face where the picture would be.
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_EQ(Shown().pixel(20, 20), Face());
  // A size that fits has pixels again, white.
  FBitmap->SetSize(100, 40);
  EXPECT_TRUE(FBitmap->HasPixels());
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_EQ(Shown().pixel(20, 20), kWhite);
  // Sets the text back to width x height for the tests that follow.
  platform::SetPictureErrorText("%1 x %2");
}

// OnResize is called with the new size once the resize event has been processed.
TEST_F(PaintBoxTest, TellsOfEveryNewSize) {
  int width = 0;
  int height = 0;
  FBox->OnResize = [&](std::int32_t w, std::int32_t h) {
    width = w;
    height = h;
  };
  FBox->resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
}

// OnPaint is called with the clip of a repaint asked for from outside, such as update; repaints
// that Draw asks for do not call it.
TEST_F(PaintBoxTest, TellsOnlyOfRepaintsItDidNotAskForItself) {
  std::vector<QRect> clips;
  FBox->OnPaint = [&](const QRect& clip) { clips.push_back(clip); };
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  FBitmap->GetCanvas().FillRect({10, 20, 30, 25});
  FBox->GetCanvas().Draw(0, 0, *FBitmap);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  FRecorder->Take();
  EXPECT_TRUE(clips.empty()) << "showing what was drawn marks nothing";

  FBox->update(QRect(5, 40, 50, 10));
  EXPECT_TRUE(FRecorder->WaitForPaint());
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0], QRect(5, 40, 50, 10));
}

// On the box's own canvas only Draw shows anything; fills, frames and text cause no paint, while
// TextWidth still measures.
TEST_F(PaintBoxTest, OtherDrawingOnItsCanvasDoesNothing) {
  platform::Canvas& canvas = FBox->GetCanvas();
  canvas.FillRect({0, 0, 50, 50});
  canvas.Rectangle(0, 0, 50, 50);
  canvas.SetFontHeight(12);
  canvas.TextOut(0, 0, "41");
  EXPECT_GT(canvas.TextWidth("41"), 0);
  EXPECT_TRUE(FRecorder->Take().empty());
}

}  // namespace
