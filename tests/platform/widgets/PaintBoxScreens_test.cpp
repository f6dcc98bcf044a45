// A paint box whose window goes to a screen of another device pixel ratio. The test program runs
// itself again on two offscreen screens side by side, of ratio 1 and 2, for the case that needs
// them; on one screen that case skips.
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/widgets/PaintBox.h"
#include "support/GuiApp.h"
#include "support/OffscreenScreens.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 40;

void ProcessEvents() {
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void DrawText(platform::Bitmap& bitmap) {
  platform::Canvas& canvas = bitmap.GetCanvas();
  canvas.SetBrushColor(0xC0FFC0);
  canvas.FillRect({0, 0, kWidth, kHeight});
  canvas.SetFontHeight(16);
  canvas.TextOut(4, 4, "$41 $4A");
}

TEST(PaintBoxScreens, FollowsItsWindowToAScreenOfAnotherRatio) {
  test_support::EnsureGuiApp();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2 || screens[0]->devicePixelRatio() != 1.0 ||
      screens[1]->devicePixelRatio() != 2.0)
    GTEST_SKIP() << "needs screens of ratio 1 and 2; PaintBoxScreens.OnTwoScreens provides them";
  platform::PaintBox box;
  int told = 0;
  box.OnResize = [&told](std::int32_t, std::int32_t) { ++told; };
  box.setScreen(screens[0]);
  box.move(screens[0]->geometry().topLeft());
  box.resize(kWidth, kHeight);
  box.show();
  ProcessEvents();
  ASSERT_TRUE(box.windowHandle() != nullptr && box.windowHandle()->isExposed());
  platform::Bitmap bitmap;
  bitmap.SetSize(kWidth, kHeight);
  DrawText(bitmap);
  box.GetCanvas().Draw(0, 0, bitmap);
  box.repaint();
  EXPECT_EQ(box.GetCanvas().PixelRatio(), 1.0);
  told = 0;

  box.windowHandle()->setScreen(screens[1]);
  box.move(screens[1]->geometry().topLeft());
  ProcessEvents();
  box.repaint();
  // Told once, as of a new size, so that the view lays its bitmap out again.
  EXPECT_EQ(box.GetCanvas().PixelRatio(), 2.0);
  EXPECT_EQ(told, 1);
  box.repaint();
  EXPECT_EQ(told, 1);

  // A bitmap of the screen's ratio is shown pixel for pixel.
  bitmap.SetPixelRatio(box.GetCanvas().PixelRatio());
  DrawText(bitmap);
  box.GetCanvas().Draw(0, 0, bitmap);
  box.repaint();
  QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(kWidth, kHeight) * 2);
  QImage drawn = bitmap.Image().convertToFormat(QImage::Format_RGB32);
  shown.setDevicePixelRatio(1.0);
  drawn.setDevicePixelRatio(1.0);
  EXPECT_EQ(shown, drawn);
}

// Runs the case above in a copy of this program on two offscreen screens.
TEST(PaintBoxScreens, OnTwoScreens) {
  EXPECT_TRUE(test_support::PassesOnScreens(
      R"([{"name": "one", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96,)"
      R"( "logicalBaseDpi": 96, "dpr": 1},)"
      R"({"name": "two", "x": 800, "y": 0, "width": 800, "height": 600, "logicalDpi": 96,)"
      R"( "logicalBaseDpi": 96, "dpr": 2}])",
      "PaintBoxScreens.FollowsItsWindowToAScreenOfAnotherRatio"));
}

}  // namespace
