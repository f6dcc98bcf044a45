// The line view on the widgets the main window gives it: a paint box and a vertical scroll bar,
// wired the way the main window wires them.
#include "analysis/CaptureFixture.h"
#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/ScrollBar.h"
#include "support/GuiApp.h"
#include "support/PaintRecorder.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QHBoxLayout>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace words;
using test_support::PaintRecorder;
using test_support::United;

class ViewWidgetsTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    test_support::EnsureGuiApp();
    FVars->DisplayFontSize = 12;
    gDrawParameter = &FMetrics;
    FWindow = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(FWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FPaintBox = new platform::PaintBox;
    FBar = new QScrollBar(Qt::Vertical);
    layout->addWidget(FPaintBox, 1);
    layout->addWidget(FBar);
    FScrollBar = std::make_unique<platform::ScrollBar>(*FBar);

    FManager = std::make_unique<CDrawingManager>(&FPaintBox->GetCanvas(), *FScrollBar);
    FPaintBox->OnResize = [this](std::int32_t width, std::int32_t height) {
      FManager->SetupView(width, height);
    };
    // The main window's repaint handler: the lines under a repaint are drawn again.
    FPaintBox->OnPaint = [this](const QRect& clip) {
      FManager->InvalidateRect({clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    };
    // A move of the bar by the user: the view follows the bar's new position.
    QObject::connect(FBar, &QScrollBar::actionTriggered, [this](int) {
      const int position = FBar->sliderPosition();
      FManager->SetAutoScroll(false);
      if (FManager->GetScreen().GetTopLine() >= position) {
        FManager->ScrollUpTo(position);
      } else {
        FManager->ScrollDownTo(position);
      }
      FManager->Draw();
    });

    FWindow->resize(700, 10 * 45 + 5);
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    FRecorder.emplace(*FPaintBox);
  }
  void TearDown() override {
    FRecorder.reset();
    FPaintBox->OnResize = nullptr;
    FPaintBox->OnPaint = nullptr;
    FManager.reset();
    FWindow.reset();
    gDrawParameter = nullptr;
    CaptureFixture::TearDown();
  }

  [[nodiscard]] QImage Shown() const { return FPaintBox->grab().toImage(); }
  [[nodiscard]] QImage Drawn() const {
    return FManager->GetCanvas().GetScreenBitmap().Image().convertToFormat(QImage::Format_RGB32);
  }
  [[nodiscard]] std::int32_t Top() const { return FManager->GetScreen().GetTopLine(); }

  CDrawParameter FMetrics;
  std::unique_ptr<QWidget> FWindow;
  platform::PaintBox* FPaintBox = nullptr;
  QScrollBar* FBar = nullptr;
  std::unique_ptr<platform::ScrollBar> FScrollBar;
  std::unique_ptr<CDrawingManager> FManager;
  std::optional<PaintRecorder> FRecorder;
};

TEST_F(ViewWidgetsTest, ThePaintBoxShowsTheViewAndItsSizeLaysItOut) {
  std::vector<CaptureWord> words(100 * 16, Sd(0x41));
  Feed(words);
  FManager->Draw();
  EXPECT_EQ(FManager->GetScreen().GetLinesPerPage(), 10);
  EXPECT_EQ(FManager->GetCanvas().GetScreenBitmap().Width(), FPaintBox->width());
  EXPECT_EQ(FBar->maximum(), 101 - 10);
  EXPECT_EQ(FBar->pageStep(), 10);
  EXPECT_EQ(FBar->value(), 91) << "auto-scroll shows the end";
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_TRUE(Shown().convertToFormat(QImage::Format_RGB32) == Drawn());

  FWindow->resize(700, 20 * 45 + 5);
  QApplication::processEvents();
  EXPECT_EQ(FManager->GetScreen().GetLinesPerPage(), 20);
  FManager->Draw();
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_TRUE(Shown().convertToFormat(QImage::Format_RGB32) == Drawn());
}

TEST_F(ViewWidgetsTest, ATickRepaintsOnlyTheRowsItDrew) {
  std::vector<CaptureWord> words(30 * 16 + 3, Sd(0x41));
  Feed(words);
  FManager->Draw();
  ASSERT_TRUE(FRecorder->WaitForPaint());
  FRecorder->Take();
  EXPECT_EQ(Top(), 21);

  // Nothing changed: the lines 21..29 are complete, only the line being filled (row 9) is
  // drawn again.
  FManager->Draw();
  const QRegion row9(0, 9 * 45, FPaintBox->width(), 45 + 5);
  const QRegion repainted = United(FRecorder->Take());
  EXPECT_FALSE(repainted.isEmpty());
  EXPECT_TRUE(row9.contains(repainted.boundingRect())) << "row 9 only";

  // Scrolled away from the line being filled: a tick repaints no row, only the few pixel rows
  // below the last whole row, which every tick clears.
  FBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Top(), 20);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  FRecorder->Take();
  FManager->Draw();
  const QRegion below(0, 10 * 45 + 1, FPaintBox->width(), 4);
  EXPECT_EQ(United(FRecorder->Take()), below);
  // With no pixel row left below the rows, nothing at all.
  FWindow->resize(700, 10 * 45);
  QApplication::processEvents();
  FManager->Draw();
  ASSERT_TRUE(FRecorder->WaitForPaint());
  FRecorder->Take();
  FManager->Draw();
  EXPECT_TRUE(FRecorder->Take().empty());

  // Uncovering the view marks its lines: the next tick draws them, and then all is still again.
  FPaintBox->update();
  ASSERT_TRUE(FRecorder->WaitForPaint());
  FRecorder->Take();
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(20)->Complete);
  FManager->Draw();
  ASSERT_TRUE(FRecorder->WaitForPaint());
  FRecorder->Take();
  FManager->Draw();
  EXPECT_TRUE(FRecorder->Take().empty());
}

TEST_F(ViewWidgetsTest, TheScrollBarMovesTheView) {
  std::vector<CaptureWord> words(100 * 16, Sd(0x41));
  Feed(words);
  FManager->SetAutoScroll(false);
  FManager->Draw();
  FBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Top(), 1);
  FBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Top(), 11);
  EXPECT_EQ(FBar->value(), 11);
  FBar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Top(), 91);
  EXPECT_TRUE(FRecorder->WaitForPaint());
  EXPECT_TRUE(Shown().convertToFormat(QImage::Format_RGB32) == Drawn());
  // What is shown is what a full redraw of that page gives.
  const QImage shown = Drawn();
  FManager->InvalidateView();
  FManager->Draw();
  EXPECT_TRUE(Drawn() == shown);
}

}  // namespace
