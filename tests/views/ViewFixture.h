#pragma once

#include "analysis/CaptureFixture.h"
#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/widgets/ScrollBar.h"
#include "support/GuiApp.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QImage>
#include <QScrollBar>

#include <cstdint>
#include <memory>
#include <vector>

// The capture's singletons with a line view on a bitmap standing in for the paint box, laid
// out at font size 12 (lines 45 high) for kRows whole rows and a band below them.
class ViewFixture : public CaptureFixture {
 protected:
  static constexpr int kWidth = 87 + 16 * 35 + 1;
  static constexpr int kRows = 10;
  static constexpr int kLineHeight = 45;
  static constexpr int kHeight = kRows * kLineHeight + 10;

  void SetUp() override {
    CaptureFixture::SetUp();
    test_support::EnsureGuiApp();
    FVars->DisplayFontSize = 12;
    FVars->PrintFontSize = 30;
    FVars->SetSignalNameJis(true);
    gDrawParameter = &FMetrics;
    FBar = std::make_unique<QScrollBar>(Qt::Vertical);
    FScrollBar = std::make_unique<platform::ScrollBar>(*FBar);
    FTarget.SetSize(kWidth, kHeight);
    FManager = std::make_unique<CDrawingManager>(&FTarget.GetCanvas(), *FScrollBar);
    gDrawingManager = FManager.get();
    FManager->SetupView(kWidth, kHeight);
  }
  void TearDown() override {
    gDrawingManager = nullptr;
    FManager.reset();
    FScrollBar.reset();
    FBar.reset();
    gDrawParameter = nullptr;
    CaptureFixture::TearDown();
  }

  // Full lines of 16 SD bytes, each line its own byte value, so that rows tell lines apart.
  static void FeedLines(int lines, int extraWords = 0) {
    std::vector<CaptureWord> words;
    for (int line = 0; line < lines; ++line) {
      for (int i = 0; i < 16; ++i)
        words.push_back(static_cast<CaptureWord>((line + i) & 0xFF));
    }
    for (int i = 0; i < extraWords; ++i)
      words.push_back(uPeliData::kDirectionRd | 0x55);
    Feed(words);
  }

  [[nodiscard]] CVirtualScreen& Screen() const { return FManager->GetScreen(); }
  [[nodiscard]] std::int32_t Top() const { return Screen().GetTopLine(); }
  [[nodiscard]] QImage Image() const {
    return FManager->GetCanvas().GetScreenBitmap().Image().copy();
  }
  // The band of visible row Row without its first pixel row, which the row above draws on.
  [[nodiscard]] static QImage Row(const QImage& image, int row) {
    return image.copy(0, row * kLineHeight + 1, kWidth, kLineHeight - 1);
  }
  [[nodiscard]] static bool Complete(std::int32_t line) {
    return gLineItemAnaHolder->GetItem(line)->Complete;
  }
  // The lines from..to whose redraw flag is set.
  [[nodiscard]] static std::vector<std::int32_t> CompleteLines(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> lines;
    for (std::int32_t i = from; i <= to; ++i) {
      if (Complete(i))
        lines.push_back(i);
    }
    return lines;
  }

  CDrawParameter FMetrics;
  platform::Bitmap FTarget;
  std::unique_ptr<QScrollBar> FBar;
  std::unique_ptr<platform::ScrollBar> FScrollBar;
  std::unique_ptr<CDrawingManager> FManager;
};
