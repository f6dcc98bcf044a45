// Every drawing surface (the line view, the ring view, the preview's picture) repainted in parts
// shows what one repaint of all of it shows, pixel for pixel, at every device pixel ratio and at
// any place in its window. The test program runs itself again at each ratio (QT_SCALE_FACTOR),
// where the cases of RepaintAtRatio run; without a ratio given from outside they skip.
#include "analysis/CaptureFixture.h"
#include "analysis/uRingView.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/ScrollBar.h"
#include "support/GuiApp.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace words;

constexpr const char* kRatioVariable = "PELIDROM_TEST_REPAINT_RATIO";
constexpr int kBand = 15;
constexpr QRgb kUnpainted = 0xFFFF00FF;

void ProcessEvents() {
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The pixels of two pictures of one size that differ.
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return a.width() * a.height() + b.width() * b.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return n;
}

// The window as far as the given parts of it are painted, on a picture of the window's device
// pixels that starts out in a colour no surface paints.
QImage Rendered(QWidget& window, const std::vector<QRect>& parts) {
  const double ratio = window.devicePixelRatioF();
  QImage image(window.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(kUnpainted);
  for (const QRect& part : parts)
    window.render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);
  return image;
}

std::vector<QRect> Bands(const QSize& size) {
  std::vector<QRect> bands;
  for (int y = 0; y < size.height(); y += kBand)
    bands.emplace_back(0, y, size.width(), kBand);
  return bands;
}

// What the window shows on its screen: the pixels its paint events left there.
QImage OnScreen(QWidget& window) {
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

class RepaintAtRatio : public CaptureFixture, public ::testing::WithParamInterface<QPoint> {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet(kRatioVariable))
      GTEST_SKIP() << "run at each ratio by RepaintTest.AtEveryRatio";
    CaptureFixture::SetUp();
    test_support::EnsureGuiApp();
    FVars->DisplayFontSize = 12;
    FVars->RingCol = 8;
    FVars->RingRow = 6;
    gDrawParameter = &FMetrics;
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(420, 200);
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    ASSERT_EQ(FWindow->devicePixelRatioF(), qEnvironmentVariable(kRatioVariable).toDouble());
  }
  void TearDown() override {
    gRingView = nullptr;
    FRing.reset();
    FManager.reset();
    FWindow.reset();
    gDrawParameter = nullptr;
    if (FVars)
      CaptureFixture::TearDown();
  }

  // The line view on a paint box at the test's place in the window, with two pages of lines of
  // both directions.
  platform::PaintBox& LineView() {
    auto* box = new platform::PaintBox(FWindow.get());
    box->setGeometry(QRect(GetParam(), QSize(400, 4 * 45 + 7)));
    box->show();
    FBar = std::make_unique<QScrollBar>(Qt::Vertical);
    FScrollBar = std::make_unique<platform::ScrollBar>(*FBar);
    FManager = std::make_unique<CDrawingManager>(&box->GetCanvas(), *FScrollBar);
    FManager->SetupView(box->width(), box->height());
    return *box;
  }
  static void FeedLine(int line) {
    std::vector<CaptureWord> words;
    for (int i = 0; i < 16; ++i) {
      const auto byte = static_cast<CaptureWord>((line * 16 + i) * 7 & 0xFF);
      words.push_back(i % 5 < 3 ? Sd(byte) : Rd(byte));
    }
    Feed(words);
  }

  CDrawParameter FMetrics;
  std::unique_ptr<QWidget> FWindow;
  std::unique_ptr<QScrollBar> FBar;
  std::unique_ptr<platform::ScrollBar> FScrollBar;
  std::unique_ptr<CDrawingManager> FManager;
  std::unique_ptr<CRingView> FRing;
};

TEST_P(RepaintAtRatio, EachSurfacePaintedInBandsIsPaintedAsAWhole) {
  struct Surface {
    const char* Name;
    std::function<QWidget&()> Make;
  };
  const std::vector<Surface> surfaces{
      {"line view",
       [&]() -> QWidget& {
         platform::PaintBox& box = LineView();
         for (int line = 0; line < 6; ++line)
           FeedLine(line);
         FManager->Draw();
         return box;
       }},
      {"ring view",
       [&]() -> QWidget& {
         auto* box = new platform::PaintBox(FWindow.get());
         box->setGeometry(QRect(GetParam(), QSize(300, 150)));
         box->show();
         FRing = std::make_unique<CRingView>(&box->GetCanvas());
         gRingView = FRing.get();
         for (int i = 0; i < 40; ++i)
           FRing->AddWord(Sd(static_cast<CaptureWord>(i * 13 & 0xFF)));
         FRing->Paint();
         return *box;
       }},
      {"preview",
       [&]() -> QWidget& {
         // A page's picture at the screen's pixels, with the fine lines and texts of a sheet.
         platform::Bitmap page;
         page.SetPixelRatio(FWindow->devicePixelRatioF());
         page.SetSize(300, 170);
         platform::Canvas& canvas = page.GetCanvas();
         canvas.SetFontHeight(9);
         for (int y = 0; y < 170; y += 11) {
           canvas.SetBrushColor(platform::clBlack);
           canvas.FrameRect({3, y, 297, y + 9});
           canvas.SetBrushColor(platform::clWhite);
           canvas.TextOut(6, y, "$41 $4A 0x1F Kw");
         }
         // As the main window shows it: the picture carries the ratio it was drawn for.
         QPixmap picture = QPixmap::fromImage(page.Image().copy());
         auto* label = new QLabel(FWindow.get());
         label->move(GetParam());
         label->setPixmap(picture);
         label->resize(picture.deviceIndependentSize().toSize());
         label->show();
         return *label;
       }},
  };
  for (const Surface& s : surfaces) {
    SCOPED_TRACE(s.Name);
    QWidget& surface = s.Make();
    ProcessEvents();
    const QRect area(surface.pos(), surface.size());
    const std::vector<QRect> bands = Bands(FWindow->size());
    const QImage whole = Rendered(*FWindow, {FWindow->rect()});
    EXPECT_EQ(Differing(Rendered(*FWindow, bands), whole), 0);
    // Nothing of the surface is left unpainted by either.
    const QRect device(area.topLeft() * FWindow->devicePixelRatioF() + QPoint(1, 1),
                       area.size() * FWindow->devicePixelRatioF() - QSize(2, 2));
    for (int y = device.top(); y <= device.bottom(); ++y) {
      for (int x = device.left(); x <= device.right(); ++x)
        ASSERT_NE(whole.pixel(x, y), kUnpainted) << x << "," << y;
    }
    delete &surface;
  }
}

// The line view's own repaints, each of the line a tick drew, as a capture brings lines one by
// one, leave on the screen what a redraw of the whole page shows.
TEST_P(RepaintAtRatio, LinesDrawnTickByTickShowAsAFullRedraw) {
  platform::PaintBox& box = LineView();
  for (int line = 0; line < 12; ++line) {
    FeedLine(line);
    FManager->Draw();
    ProcessEvents();
  }
  const QImage ticks = OnScreen(*FWindow);
  FManager->InvalidateView();
  FManager->Draw();
  box.repaint();
  ProcessEvents();
  EXPECT_EQ(Differing(ticks, OnScreen(*FWindow)), 0);
}

// Scrolled a line at a time to the top and back to the end, each step moving the picture and
// drawing the line that came in: at each end the screen shows what a redraw of the whole page
// shows.
TEST_P(RepaintAtRatio, ScrollingLineByLineEachWayShowsAsAFullRedraw) {
  platform::PaintBox& box = LineView();
  for (int line = 0; line < 12; ++line)
    FeedLine(line);
  FManager->Draw();
  ProcessEvents();
  const std::int32_t end = FManager->GetScreen().GetTopLine();
  ASSERT_GT(end, 4);
  FManager->SetAutoScroll(false);
  const auto fullRedraw = [&] {
    FManager->InvalidateView();
    FManager->Draw();
    box.repaint();
    ProcessEvents();
    return OnScreen(*FWindow);
  };
  for (const std::int32_t to : {0, end}) {
    SCOPED_TRACE(to);
    for (int step = 0; step < 20 && FManager->GetScreen().GetTopLine() != to; ++step) {
      const std::int32_t top = FManager->GetScreen().GetTopLine();
      if (to < top)
        FManager->ScrollUpTo(top - 1);
      else
        FManager->ScrollDownTo(top + 1);
      FManager->Draw();
      ProcessEvents();
    }
    ASSERT_EQ(FManager->GetScreen().GetTopLine(), to);
    const QImage scrolled = OnScreen(*FWindow);
    EXPECT_EQ(Differing(scrolled, fullRedraw()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, RepaintAtRatio,
                         ::testing::Values(QPoint(0, 0), QPoint(3, 7), QPoint(1, 2)),
                         [](const ::testing::TestParamInfo<QPoint>& info) {
                           return "at" + std::to_string(info.param.x()) + "_" +
                                  std::to_string(info.param.y());
                         });

TEST(RepaintTest, AtEveryRatio) {
  test_support::EnsureGuiApp();
  for (const char* ratio : {"1", "1.25", "1.5", "1.75", "2", "2.5", "3"}) {
    SCOPED_TRACE(std::string("ratio ") + ratio);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", ratio);
    env.insert(kRatioVariable, ratio);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Places/RepaintAtRatio.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 9 tests"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
  }
}

}  // namespace
