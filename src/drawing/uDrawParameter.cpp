/*
 * Setup turns one font size and the display settings into every metric of a display line, and
 * GetSignalRowRect places signal bands from those fields, so it gives meaningful rectangles only
 * after Setup. With FontSize 10: cw 6, H 12, h 6, q 3, HW 75, CellWidth 30 (39 in the KanjiBin
 * style), LineHeight 2 × 18 + 3 = 39.
 */
#include "drawing/uDrawParameter.h"

#include "drawing/uCanvas.h"
#include "settings/uGlobalVars.h"

#include <algorithm>

CDrawParameter* gDrawParameter = nullptr;

void CDrawParameter::Setup(CCanvas& Canvas, std::int32_t FontSize) {
  // Clamping comes before SetFontHeight, so the surface and every derived field use the same
  // bounded size.
  FontSize = std::clamp(FontSize, -kLargestFontSize, kLargestFontSize);
  Canvas.SetFontHeight(FontSize);

  const bool kanjiBin = gGlobalVars->ViewStyle.load() == TViewStyle::KanjiBin;
  const std::int32_t cw = (3 * FontSize) / 5;
  const std::int32_t H = FontSize + 2;
  const std::int32_t h = H / 2;
  const std::int32_t q = H / 4;
  const std::int32_t HW = (25 * cw) / 2;

  Gap = q;
  RowHeight = H;
  this->FontSize = FontSize;
  CellWidth = kanjiBin ? 5 * cw + 3 * (cw / 2) : 5 * cw;
  LineHeight = 2 * (H + h) + q;
  // Each visible line-state row adds H + q, the same pitch as LabelPitch.
  if (gGlobalVars->VisibleLineState)
    LineHeight += (H + q) * gGlobalVars->CountVisibleLineStatus();
  HeaderRect = {0, 0, HW, LineHeight};
  SdRect = {0, h, CellWidth, h + H};
  RdRect = {0, h + H + q, CellWidth, h + 2 * H + q};
  CellRect = {0, h, CellWidth, h + 2 * H + q};
  TimeRect = {0, 1, CellWidth, 3 * H};
  SdErrRect = {0, h + H, CellWidth, h + 2 * H};
  RdErrRect = {0, h + q, CellWidth, h + q + H};
  OtherRect = CellRect;
  HeaderColor = 0x808080;
  SdColor = 0xC0FFC0;
  RdColor = 0xC0FFFF;
  IdleColor = 0xFFFFC0;
  TimeColor = 0xFFFFFF;
  SdErrColor = 0xC0FFC0;
  RdErrColor = 0xC0FFFF;
  ErrorColor = 0x8080FF;
  NumberY = (LineHeight - FontSize) / 2;
  LabelY = h + 1;
  LabelPitch = H + q;
  SdTextY = SdRect.Top + 1;
  RdTextY = RdRect.Top + 1;
  CellTextY = CellRect.Top + 1;
  SdErrTextY = SdErrRect.Top + 1;
  RdErrTextY = RdErrRect.Top + 1;
  OtherTextY = OtherRect.Top + 1;
  TimeTextY1 = TimeRect.Top + 1;
  TimeTextY2 = FontSize + 3;
  TimeTextY3 = 2 * FontSize + 4;
  SecondTextX = kanjiBin ? (CellWidth / 5) * 2 : CellWidth / 2;
  TextX = 2;
  LabelX = HW - 4 * cw;
}

// N = 1, Base.Top 0, size 10: pitch 15, RdRect 21..33, band 37..47, half a gap trimmed off each
// end.
platform::Rect CDrawParameter::GetSignalRowRect(std::int32_t N, const platform::Rect& Base) const {
  const std::int32_t pitch = (RowHeight + Gap) * N;
  return {Base.Left, Base.Top + RdRect.Top + pitch + Gap / 2, Base.Right,
          Base.Top + RdRect.Bottom + pitch - Gap / 2};
}
