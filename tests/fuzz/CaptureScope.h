#pragma once

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "capture/uVMemory.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/widgets/ScrollBar.h"
#include "settings/uGlobalVars.h"
#include "views/uDrawingManager.h"

#include <QScrollBar>

#include <cstdint>
#include <memory>
#include <string>

namespace fuzz {

// The capture's singletons as the main window creates them, with a line view on a bitmap that
// stands in for the paint box: three lines of 16 cells at font size 12, since drawing shapes
// text and is the dearest step of a run. The settings start as a missing settings file gives
// them.
class CaptureScope {
 public:
  static constexpr int kWidth = 87 + 16 * 35 + 1;
  static constexpr int kHeight = 3 * 45 + 10;

  explicit CaptureScope(const std::string& pageFile) {
    FVars.Load(pageFile + ".none.ini");
    gGlobalVars = &FVars;
    FMemory = std::make_unique<CVMemory>(pageFile);
    gVMemory = FMemory.get();
    gLineItemAnaHolder = &FLines;
    gLogAnalyzer = &FAnalyzer;
    gDrawParameter = &FMetrics;
    FScrollBar = std::make_unique<platform::ScrollBar>(FBar);
    FTarget.SetSize(kWidth, kHeight);
    FManager = std::make_unique<CDrawingManager>(&FTarget.GetCanvas(), *FScrollBar);
    gDrawingManager = FManager.get();
    FManager->SetupView(kWidth, kHeight);
  }
  ~CaptureScope() {
    gDrawingManager = nullptr;
    FManager.reset();
    gDrawParameter = nullptr;
    gLogAnalyzer = nullptr;
    gLineItemAnaHolder = nullptr;
    gVMemory = nullptr;
    FMemory.reset();
    gGlobalVars = nullptr;
  }
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

  [[nodiscard]] CDrawingManager& Manager() const { return *FManager; }
  [[nodiscard]] CGlobalVars& Vars() { return FVars; }

 private:
  CGlobalVars FVars;
  std::unique_ptr<CVMemory> FMemory;
  CLineItemAnaHolder FLines;
  CLogAnalyzer FAnalyzer;
  CDrawParameter FMetrics;
  platform::Bitmap FTarget;
  QScrollBar FBar{Qt::Vertical};
  std::unique_ptr<platform::ScrollBar> FScrollBar;
  std::unique_ptr<CDrawingManager> FManager;
};

}  // namespace fuzz
