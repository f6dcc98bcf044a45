#include "drawing/uCanvas.h"

#include "platform/draw/Bitmap.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The sum is a 32-bit addition that wraps, as the surface's coordinates are 32-bit values.
std::int32_t Add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + b);
}

// Round to nearest, halves to even: rint in the default rounding mode.
std::int32_t RoundExtended(long double value) {
  return static_cast<std::int32_t>(std::llrint(value));
}

std::int32_t HalfInch(std::int32_t dotsPerInch) {
  return static_cast<std::int32_t>(std::ceil(dotsPerInch * 0.5));
}

// Ceil(m × 1.7), exactly.
std::int32_t BindingMargin(std::int32_t m) {
  return (17 * m + 9) / 10;
}

// The far edge of a shape that has extent in logical units but whose edges round to the same
// device pixel: the pixel after it, so that a one-dot line of the sheet keeps a pixel of the
// reduced preview, the same one whichever corner comes first. At a scale of 1 the edges never
// meet.
std::int32_t KeepExtent(std::int32_t nearEdge, std::int32_t farEdge, std::int32_t logicalNear,
                        std::int32_t logicalFar) {
  if (nearEdge != farEdge || logicalNear == logicalFar)
    return farEdge;
  return nearEdge + 1;
}

// The edges of a text's background kept off the pixels of the frame lines beside it in the
// reduced preview: a line before it has the pixel that its dot rounds to (KeepExtent), one after
// it the pixel before its far edge's, as RectangleXY draws them. At a scale of 1 no two dots
// share a pixel, and the edges stay as they are.
std::int32_t OwnNearEdge(std::int32_t nearEdge, std::int32_t edgeOfDotBefore) {
  return std::max(nearEdge, edgeOfDotBefore + 1);
}

std::int32_t OwnFarEdge(std::int32_t farEdge, std::int32_t edgeAfterDotAfter) {
  return std::min(farEdge, edgeAfterDotAfter - 1);
}

platform::Rect Shifted(const platform::Rect& r, std::int32_t dx, std::int32_t dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace

namespace uCanvas {

std::int32_t ScaleRound(std::int32_t value, double scale) {
  return RoundExtended(static_cast<long double>(value) * static_cast<long double>(scale));
}

std::int32_t UnscaleRound(std::int32_t value, double scale) {
  const long double reciprocal = 1.0L / static_cast<long double>(scale);
  return RoundExtended(reciprocal * static_cast<long double>(value));
}

std::int32_t PreviewDivisor(std::int32_t logPixels, std::int32_t screenPixelsPerInch, double zoom) {
  const long double quotient =
      static_cast<long double>(logPixels) /
      (static_cast<long double>(screenPixelsPerInch) * static_cast<long double>(zoom));
  // Written so that a NaN quotient also ends up as 1.
  if (!(quotient >= 1.0L))
    return 1;
  constexpr auto kLargest = std::numeric_limits<std::int32_t>::max();
  if (quotient >= static_cast<long double>(kLargest))
    return kLargest;
  return static_cast<std::int32_t>(std::floor(quotient));
}

}  // namespace uCanvas

CCanvas::CCanvas(platform::Canvas* Target)
    : FPreviewBitmap(std::make_unique<platform::Bitmap>()),
      FTarget(Target),
      FScreenBitmap(std::make_unique<platform::Bitmap>()),
      FScreenCanvas(&FScreenBitmap->GetCanvas()) {
  SetScreenMode(1.0);
}

CCanvas::~CCanvas() {
  FScreenBitmap.reset();
  FPreviewBitmap.reset();
}

void CCanvas::SetScreenMode(double Scale) {
  FIsPrinter = false;
  FPhysOffsetX = 0;
  FPhysOffsetY = 0;
  FMarginOrigin = {0, 0};
  FContentRect = {0, 0, 0, 0};
  FCanvas = FScreenCanvas;
  FFontHeight.reset();
  FScaleX = Scale;
  FScaleY = Scale;
  UpdateOrigin();
}

void CCanvas::SetPrinterMode(double Scale) {
  FIsPrinter = true;
  ReadPrinterMetrics();
  FCanvas = &platform::CurrentPrinterCanvas();
  FFontHeight.reset();
  FScaleX = Scale;
  FScaleY = Scale;
  UpdateOrigin();
}

void CCanvas::SetPreviewMode(double Scale, double Zoom) {
  FIsPrinter = true;
  // The preview lays the pages out for the printer as it will print them: a new default
  // printer, its own paper and the orientation set last are taken up here.
  platform::RefreshCurrentPrinter();
  ReadPrinterMetrics();
  FCanvas = &FPreviewBitmap->GetCanvas();
  FFontHeight.reset();
  FDivisor = uCanvas::PreviewDivisor(FLogPixelsX, platform::ScreenPixelsPerInch(), Zoom);
  // The divisor fixes the picture's size in logical pixels, the same at every pixel ratio; the
  // bitmap has the screen's pixels of it, each a fraction of a divisor's dots.
  FPreviewRatio = ScreenPixelRatio();
  // Both sides at once: the same pixels as one side after the other, with one resize of a
  // picture that may be millions of pixels.
  FPreviewBitmap->SetSize(PreviewPixels(FPrintableWidth), PreviewPixels(FPrintableHeight));
  // Cleared at its new size: a resize keeps the old sheet's pixels, and its frame would
  // otherwise survive where no later step paints, such as the column at the content's right.
  ClearPreview();
  FScaleX = Scale * FPreviewRatio / FDivisor;
  FScaleY = FScaleX;
  UpdateOrigin();
}

void CCanvas::ReadPrinterMetrics() {
  ApplyPrinterMetrics(platform::GetPrinterMetrics());
}

void CCanvas::ApplyPrinterMetrics(const platform::PrinterMetrics& Metrics) {
  FPhysWidth = Metrics.PhysicalWidth;
  FPhysHeight = Metrics.PhysicalHeight;
  FPhysOffsetX = Metrics.PhysicalOffsetX;
  FPhysOffsetY = Metrics.PhysicalOffsetY;
  FPrintableWidth = FPhysWidth - 2 * FPhysOffsetX;
  FPrintableHeight = FPhysHeight - 2 * FPhysOffsetY;
  FLogPixelsX = Metrics.LogPixelsX;
  FLogPixelsY = Metrics.LogPixelsY;

  // Half an inch all round, except the binding side: left in portrait, top in landscape.
  std::int32_t mx = HalfInch(FLogPixelsX);
  std::int32_t my = HalfInch(FLogPixelsY);
  const std::int32_t right = FPhysWidth - mx;
  const std::int32_t bottom = FPhysHeight - my;
  if (Metrics.Landscape) {
    my = BindingMargin(my);
  } else {
    mx = BindingMargin(mx);
  }
  const platform::Rect content{mx, my, right, bottom};
  const platform::Rect header{mx, FPhysOffsetY, right, my};
  const platform::Rect footer{mx, bottom, right, FPhysHeight - FPhysOffsetY};

  // Paper coordinates to printable ones, where the printer's drawing origin lies.
  FMarginOrigin = {mx - FPhysOffsetX, my - FPhysOffsetY};
  FContentRect = Shifted(content, -FPhysOffsetX, -FPhysOffsetY);
  FHeaderRect = Shifted(header, -FPhysOffsetX, -FPhysOffsetY);
  FFooterRect = Shifted(footer, -FPhysOffsetX, -FPhysOffsetY);
}

void CCanvas::UpdateOrigin() {
  FOrigin = {Add32(FMarginOrigin.X, FOffset.X), Add32(FMarginOrigin.Y, FOffset.Y)};
}

void CCanvas::SetOffset(const platform::Point& P) {
  FOffset = P;
  UpdateOrigin();
}

std::int32_t CCanvas::ToDeviceX(std::int32_t X) const {
  return uCanvas::ScaleRound(Add32(X, FOrigin.X), FScaleX);
}

std::int32_t CCanvas::ToDeviceY(std::int32_t Y) const {
  return uCanvas::ScaleRound(Add32(Y, FOrigin.Y), FScaleY);
}

std::int32_t CCanvas::ToDeviceLength(std::int32_t V) const {
  return uCanvas::ScaleRound(V, FScaleY);
}

std::int32_t CCanvas::ToLogicalLength(std::int32_t V) const {
  return uCanvas::UnscaleRound(V, FScaleY);
}

void CCanvas::SetBrushColor(platform::Color Color) {
  FCanvas->SetBrushColor(FIsPrinter ? platform::clWhite : Color);
}

void CCanvas::SetPenStyle(platform::PenStyle Style) {
  FCanvas->SetPenStyle(Style);
}

void CCanvas::SetPenColor(platform::Color Color) {
  FCanvas->SetPenColor(Color);
}

void CCanvas::SetFontColor(platform::Color Color) {
  FCanvas->SetFontColor(Color);
}

void CCanvas::SetFontHeight(std::int32_t Height) {
  FFontHeight = Height;
  FCanvas->SetFontHeight(ToDeviceLength(Height));
}

void CCanvas::RectangleXY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  // Frames, signal bars and level lines are all drawn here, so only here a side keeps its pixel;
  // fills, white on paper, keep the plain rounding.
  const std::int32_t x1 = ToDeviceX(X1);
  const std::int32_t y1 = ToDeviceY(Y1);
  FCanvas->Rectangle(x1, y1, KeepExtent(x1, ToDeviceX(X2), X1, X2),
                     KeepExtent(y1, ToDeviceY(Y2), Y1, Y2));
}

void CCanvas::Rectangle(const platform::Rect& R) {
  RectangleXY(R.Left, R.Top, R.Right, R.Bottom);
}

void CCanvas::FillRectXY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  FCanvas->FillRect({ToDeviceX(X1), ToDeviceY(Y1), ToDeviceX(X2), ToDeviceY(Y2)});
}

void CCanvas::FillRect(const platform::Rect& R) {
  FillRectXY(R.Left, R.Top, R.Right, R.Bottom);
}

void CCanvas::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) {
  // The background is the text's box in logical units, from (X, Y) down by the font height, on
  // the pixels that no frame line beside it takes: the box rounded from its corner and size
  // would cover them. Its right end is the text's own; what lies beyond it, the next cell, is
  // drawn after it.
  constexpr auto kNoLimit = std::numeric_limits<std::int32_t>::max();
  const std::int32_t x = ToDeviceX(X);
  const std::int32_t y = ToDeviceY(Y);
  std::int32_t bottom = kNoLimit;
  if (FFontHeight) {
    const std::int32_t after = Add32(Y, std::max(*FFontHeight, 1));
    bottom = OwnFarEdge(ToDeviceY(after), ToDeviceY(Add32(after, 1)));
  }
  FCanvas->TextOut(x, y, Text,
                   {OwnNearEdge(x, ToDeviceX(Add32(X, -1))),
                    OwnNearEdge(y, ToDeviceY(Add32(Y, -1))), kNoLimit, bottom});
}

void CCanvas::TextOutAligned(const platform::Rect& R, std::string_view Text, double MarginRatio,
                             TPlacement Align) {
  const std::int32_t w = R.Right - R.Left;
  const std::int32_t h = R.Bottom - R.Top;
  const std::int32_t tw = ToLogicalLength(FCanvas->TextWidth(Text));
  const std::int32_t th = ToLogicalLength(FCanvas->FontHeight());
  const auto margin = static_cast<std::int32_t>(
      std::ceil(static_cast<long double>(th) * static_cast<long double>(MarginRatio)));
  std::int32_t x = 0;
  if ((Align & plLeft) != 0) {
    x = R.Left + margin;
  } else if ((Align & plRight) != 0) {
    x = R.Right - margin - tw;
  } else {
    x = R.Left + (w - tw) / 2;
  }
  std::int32_t y = 0;
  if ((Align & plTop) != 0) {
    y = R.Top + margin;
  } else if ((Align & plBottom) != 0) {
    y = R.Bottom - margin - th;
  } else {
    y = R.Top + (h - th) / 2;
  }
  FCanvas->TextOut(ToDeviceLength(x), ToDeviceLength(y), Text);
}

void CCanvas::CopyRect(const platform::Rect& Dest, platform::Canvas& Source,
                       const platform::Rect& SourceRect) {
  FCanvas->CopyRect(Dest, Source, SourceRect);
}

void CCanvas::SetScreenSize(std::int32_t Width, std::int32_t Height) {
  if (FIsPrinter)
    return;
  try {
    // The screen's own pixels, in the same logical layout at every ratio.
    FScreenBitmap->SetPixelRatio(ScreenPixelRatio());
    // Only a real change of size touches the bitmap, which keeps its pixels otherwise.
    if (FScreenBitmap->Width() != Width)
      FScreenBitmap->SetWidth(Width);
    if (FScreenBitmap->Height() != Height)
      FScreenBitmap->SetHeight(Height);
    if (!FScreenBitmap->HasPixels())
      FScreenBitmap->SetSize(Width, Height);
  } catch (const platform::PictureError&) {
    // Said once until a size fits again: a window dragged larger asks for many sizes in a row.
    if (std::exchange(FScreenFailed, true))
      return;
    throw;
  }
  FScreenFailed = false;
}

std::int32_t CCanvas::PreviewPixels(std::int32_t Dots) const {
  if (FPreviewRatio == 1.0)
    return Dots / FDivisor;
  return static_cast<std::int32_t>(std::floor(Dots * FPreviewRatio / FDivisor));
}

double CCanvas::ScreenPixelRatio() const {
  return FTarget != nullptr ? FTarget->PixelRatio() : 1.0;
}

bool CCanvas::MovesWholePixels(std::int32_t Distance) const {
  const double device = Distance * FScreenBitmap->PixelRatio();
  return device == std::floor(device);
}

void CCanvas::DrawToTarget() {
  if (FTarget != nullptr)
    FTarget->Draw(0, 0, *FScreenBitmap);
}

void CCanvas::ClearPreview() {
  platform::Canvas& canvas = FPreviewBitmap->GetCanvas();
  canvas.SetPenStyle(platform::PenStyle::Solid);
  canvas.SetPenColor(platform::clBlack);
  canvas.SetBrushColor(platform::clWhite);
  canvas.Rectangle(0, 0, FPreviewBitmap->Width(), FPreviewBitmap->Height());
}

void CCanvas::WhiteOutsideContent() {
  platform::Canvas& canvas = FPreviewBitmap->GetCanvas();
  const std::int32_t left = ToDeviceLength(FContentRect.Left);
  const std::int32_t top = ToDeviceLength(FContentRect.Top);
  const std::int32_t right = ToDeviceLength(FContentRect.Right);
  const std::int32_t bottom = ToDeviceLength(FContentRect.Bottom);
  const std::int32_t paperWidth = ToDeviceLength(FPhysWidth);
  const std::int32_t paperHeight = ToDeviceLength(FPhysHeight);
  canvas.SetBrushColor(platform::clWhite);
  canvas.FillRect({0, 0, paperWidth, top});
  canvas.FillRect({0, bottom, paperWidth, FPreviewBitmap->Height()});
  canvas.FillRect({0, 0, left, paperHeight});
  canvas.FillRect({right + 1, 0, paperWidth, paperHeight});
}

void CCanvas::PlacePreviewOnPaper() {
  const std::int32_t w = FPreviewBitmap->Width();
  const std::int32_t h = FPreviewBitmap->Height();
  FPreviewBitmap->SetSize(PreviewPixels(FPhysWidth), PreviewPixels(FPhysHeight));
  const std::int32_t x = ToDeviceLength(FPhysOffsetX);
  const std::int32_t y = ToDeviceLength(FPhysOffsetY);
  platform::Canvas& canvas = FPreviewBitmap->GetCanvas();
  canvas.CopyRect({x, y, x + w - 1, y + h - 1}, canvas, {0, 0, w - 1, h - 1});
}

void CCanvas::WhiteOutsidePrintable() {
  platform::Canvas& canvas = FPreviewBitmap->GetCanvas();
  const std::int32_t left = ToDeviceLength(FPhysOffsetX);
  const std::int32_t top = ToDeviceLength(FPhysOffsetY);
  const std::int32_t right = ToDeviceLength(FPhysWidth - FPhysOffsetX);
  const std::int32_t bottom = ToDeviceLength(FPhysHeight - FPhysOffsetY);
  const std::int32_t paperWidth = ToDeviceLength(FPhysWidth);
  const std::int32_t paperHeight = ToDeviceLength(FPhysHeight);
  canvas.SetBrushColor(platform::clWhite);
  canvas.FillRect({0, 0, paperWidth, top});
  canvas.FillRect({0, bottom, paperWidth, paperHeight});
  canvas.FillRect({0, 0, left, paperHeight});
  canvas.FillRect({right + 1, 0, paperWidth, paperHeight});
}

void CCanvas::FramePreviewPaper() {
  platform::Canvas& canvas = FPreviewBitmap->GetCanvas();
  canvas.SetBrushColor(platform::clBlack);
  canvas.FrameRect({0, 0, FPreviewBitmap->Width(), FPreviewBitmap->Height()});
}
