#include "views/uVirtualScreen.h"

#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/widgets/ScrollBar.h"

#include <algorithm>
#include <limits>

namespace {

std::int32_t LineHeight() {
  return gDrawParameter->LineHeight;
}

}  // namespace

CVirtualScreen::CVirtualScreen(platform::Canvas* Canvas, platform::ScrollBar& ScrollBar)
    : FCanvas(std::make_unique<CCanvas>(Canvas)), FScrollBar(&ScrollBar) {}

CVirtualScreen::~CVirtualScreen() = default;

std::int32_t CVirtualScreen::AddLines(std::int32_t Line, std::int32_t Count) {
  using Limits = std::numeric_limits<std::int32_t>;
  const std::int64_t sum = std::int64_t{Line} + Count;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
}

void CVirtualScreen::SetTopLine(std::int32_t Line) {
  FTopLine = Line;
  FScrollBar->SetPosition(Line);
}

void CVirtualScreen::Resize(std::int32_t LineCount, std::int32_t Width, std::int32_t Height) {
  FClientRect = {0, 0, Width, Height};
  FCanvas->SetScreenSize(Width, Height);
  // A line height of 0 or less comes only from a nonsensical font size in an edited settings
  // file; one line per page keeps the view usable instead of dividing by it.
  const std::int32_t lh = LineHeight();
  FLinesPerPage = lh > 0 ? Height / lh : 1;
  if (FLinesPerPage <= 0)
    FLinesPerPage = 1;
  std::int32_t m = LineCount - FLinesPerPage;
  if (m < 0) {
    FTopLine = 0;
    m = 0;
  }
  SetScrollRange(m);
}

void CVirtualScreen::SetLineCount(std::int32_t LineCount) {
  // 1, not 0, while every line fits: the bar then still allows one step down.
  std::int32_t m = LineCount - FLinesPerPage;
  if (m < 0)
    m = 1;
  SetScrollRange(m);
}

void CVirtualScreen::SetScrollRange(std::int32_t Max) {
  FScrollBar->SetMax(Max);
  FScrollBar->SetLargeChange(FLinesPerPage);
  FScrollBar->SetSmallChange(1);
  // The bar clamped its position to the old range, or kept it while the top line moved without
  // it (back to 0 above, or to the start of a page); the next step from the bar would jump.
  FScrollBar->SetPosition(FTopLine);
}

bool CVirtualScreen::ScrollLines(std::int32_t Delta) {
  // Logical units used as device units: they agree on the screen, the only surface where the
  // image is moved rather than drawn afresh.
  const std::int32_t p = Delta * LineHeight();
  if (!FCanvas->MovesWholePixels(p))
    return false;
  const std::int32_t w = FClientRect.Width();
  const std::int32_t h = FClientRect.Height();
  platform::Canvas& canvas = FCanvas->GetCanvas();
  if (Delta >= 0) {
    FCanvas->CopyRect({0, p, w, h}, canvas, {0, 0, w, h - p});
  } else {
    FCanvas->CopyRect({0, 0, w, h + p}, canvas, {0, -p, w, h});
  }
  return true;
}

void CVirtualScreen::ClearRow(std::int32_t Row) {
  // The band starts one unit below the row's top and takes in the first unit of the next row.
  const std::int32_t lh = LineHeight();
  FCanvas->SetOffset({0, 0});
  FCanvas->SetBrushColor(platform::clBtnFace);
  FCanvas->FillRect({0, Row * lh + 1, FClientRect.Width(), (Row + 1) * lh + 1});
}

void CVirtualScreen::ClearBelowRows() {
  FCanvas->SetOffset({0, 0});
  FCanvas->SetBrushColor(platform::clBtnFace);
  FCanvas->FillRect(
      {0, FLinesPerPage * LineHeight() + 1, FClientRect.Width(), FClientRect.Height()});
}

void CVirtualScreen::AlignTopLineToPage() {
  if (FLinesPerPage > 0)
    FTopLine = (FTopLine / FLinesPerPage) * FLinesPerPage;
}
