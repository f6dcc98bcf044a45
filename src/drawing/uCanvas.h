#pragma once

#include "platform/draw/Canvas.h"
#include "platform/draw/Geometry.h"
#include "platform/print/Printer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {
class Bitmap;
}

enum TPlacementFlag : std::uint8_t {
  plLeft = 1 << 0,
  plCenter = 1 << 1,
  plRight = 1 << 2,
  plTop = 1 << 3,
  plBottom = 1 << 4,
};
// A set of TPlacementFlag values.
using TPlacement = std::uint8_t;

namespace uCanvas {

// Round(V × Scale) as the surface transforms: the product in extended precision, to the
// nearest integer, exact halves to the even one.
[[nodiscard]] std::int32_t ScaleRound(std::int32_t value, double scale);
// Round((1 / Scale) × V), the reciprocal formed in extended precision as well.
[[nodiscard]] std::int32_t UnscaleRound(std::int32_t value, double scale);
// Printer dots per preview pixel: Floor(printer dpi / (screen ppi × zoom)) in extended
// precision, at least 1. A zoom of 0 or less (only an edited settings file holds one) has no
// sensible divisor: a negative quotient counts as below 1, an infinite one as the largest
// divisor, which leaves an empty preview.
[[nodiscard]] std::int32_t PreviewDivisor(std::int32_t logPixels, std::int32_t screenPixelsPerInch,
                                          double zoom);

}  // namespace uCanvas

// The drawing surface of the line view in logical units: screen pixels on the screen bitmap,
// printer dots on the printer and on the preview bitmap, which shows the printable area reduced
// by FDivisor dots per pixel. Also the page geometry of the current printer and the steps that
// turn the preview into a picture of the whole sheet. Main thread only.
class CCanvas {
 public:
  // Target: the canvas the screen bitmap is shown on; may be null (nothing is shown then).
  explicit CCanvas(platform::Canvas* Target);
  ~CCanvas();
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  void SetScreenMode(double Scale);
  // These two raise platform::PrinterError when there is no usable printer.
  void SetPrinterMode(double Scale);
  // The preview bitmap has the target screen's pixels: at a pixel ratio of 2 twice as many each
  // way, for the same picture in logical pixels. This and PlacePreviewOnPaper raise
  // platform::PictureError when the picture's pixels cannot be allocated.
  void SetPreviewMode(double Scale, double Zoom);
  void ReadPrinterMetrics();
  // The page geometry of ReadPrinterMetrics from given device capabilities.
  void ApplyPrinterMetrics(const platform::PrinterMetrics& Metrics);
  void UpdateOrigin();
  void SetOffset(const platform::Point& P);

  [[nodiscard]] std::int32_t ToDeviceX(std::int32_t X) const;
  [[nodiscard]] std::int32_t ToDeviceY(std::int32_t Y) const;
  [[nodiscard]] std::int32_t ToDeviceLength(std::int32_t V) const;
  [[nodiscard]] std::int32_t ToLogicalLength(std::int32_t V) const;

  // White on paper and in the preview, whatever the colour.
  void SetBrushColor(platform::Color Color);
  void SetPenStyle(platform::PenStyle Style);
  void SetPenColor(platform::Color Color);
  void SetFontColor(platform::Color Color);
  void SetFontHeight(std::int32_t Height);

  // A side with extent in logical units keeps at least one device pixel: in the reduced
  // preview both edges of a one-dot line would otherwise round to the same pixel.
  void RectangleXY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
  void Rectangle(const platform::Rect& R);
  void FillRectXY(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
  void FillRect(const platform::Rect& R);
  // Text is code page 932 bytes. Its background keeps to the pixels of its own box, so that in
  // the reduced preview it leaves the frame lines above, left of and below it whole.
  void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text);
  // R in printable coordinates; the origin is not applied and nothing is clipped.
  void TextOutAligned(const platform::Rect& R, std::string_view Text, double MarginRatio,
                      TPlacement Align);
  // Both rectangles in device units.
  void CopyRect(const platform::Rect& Dest, platform::Canvas& Source,
                const platform::Rect& SourceRect);

  [[nodiscard]] std::int32_t GetContentWidth() const { return FContentRect.Width(); }
  [[nodiscard]] std::int32_t GetContentHeight() const { return FContentRect.Height(); }
  // Also takes the target's pixel ratio for the screen bitmap. Raises platform::PictureError
  // when its pixels cannot be allocated, once until a size fits again; the view then shows
  // nothing.
  void SetScreenSize(std::int32_t Width, std::int32_t Height);
  // The device pixels per logical unit of the screen the target is on; 1 without a target.
  [[nodiscard]] double ScreenPixelRatio() const;
  // Whether moving the screen image by Distance logical units moves it by whole device pixels,
  // so that the moved rows meet the rows drawn afresh beside them.
  [[nodiscard]] bool MovesWholePixels(std::int32_t Distance) const;
  void DrawToTarget();

  void ClearPreview();
  void WhiteOutsideContent();
  void PlacePreviewOnPaper();
  void WhiteOutsidePrintable();
  void FramePreviewPaper();

  // The canvas drawn on now: the screen bitmap's, the printer's or the preview bitmap's.
  [[nodiscard]] platform::Canvas& GetCanvas() const { return *FCanvas; }
  [[nodiscard]] platform::Bitmap& GetScreenBitmap() const { return *FScreenBitmap; }
  [[nodiscard]] platform::Bitmap& GetPreviewBitmap() const { return *FPreviewBitmap; }
  [[nodiscard]] bool IsPrinter() const { return FIsPrinter; }
  [[nodiscard]] double GetScaleX() const { return FScaleX; }
  [[nodiscard]] double GetScaleY() const { return FScaleY; }
  [[nodiscard]] std::int32_t GetDivisor() const { return FDivisor; }
  // The device pixels per logical pixel that the last preview was rendered for: its picture is
  // shown at that ratio.
  [[nodiscard]] double GetPreviewRatio() const { return FPreviewRatio; }
  [[nodiscard]] const platform::Point& GetMarginOrigin() const { return FMarginOrigin; }
  [[nodiscard]] const platform::Point& GetOffset() const { return FOffset; }
  [[nodiscard]] const platform::Point& GetOrigin() const { return FOrigin; }
  [[nodiscard]] const platform::Rect& GetContentRect() const { return FContentRect; }
  [[nodiscard]] const platform::Rect& GetHeaderRect() const { return FHeaderRect; }
  [[nodiscard]] const platform::Rect& GetFooterRect() const { return FFooterRect; }
  [[nodiscard]] std::int32_t GetPhysWidth() const { return FPhysWidth; }
  [[nodiscard]] std::int32_t GetPhysHeight() const { return FPhysHeight; }
  [[nodiscard]] std::int32_t GetPrintableWidth() const { return FPrintableWidth; }
  [[nodiscard]] std::int32_t GetPrintableHeight() const { return FPrintableHeight; }
  [[nodiscard]] std::int32_t GetPhysOffsetX() const { return FPhysOffsetX; }
  [[nodiscard]] std::int32_t GetPhysOffsetY() const { return FPhysOffsetY; }
  [[nodiscard]] std::int32_t GetLogPixelsX() const { return FLogPixelsX; }
  [[nodiscard]] std::int32_t GetLogPixelsY() const { return FLogPixelsY; }

 private:
  // A length of the sheet in printer dots as pixels of the preview bitmap.
  [[nodiscard]] std::int32_t PreviewPixels(std::int32_t Dots) const;

  std::unique_ptr<platform::Bitmap> FPreviewBitmap;
  platform::Canvas* FTarget = nullptr;
  std::unique_ptr<platform::Bitmap> FScreenBitmap;
  platform::Canvas* FScreenCanvas = nullptr;
  double FScaleX = 1.0;
  double FScaleY = 1.0;
  std::int32_t FDivisor = 1;
  double FPreviewRatio = 1.0;
  platform::Point FMarginOrigin;
  platform::Point FOffset;
  platform::Rect FContentRect;
  platform::Rect FHeaderRect;
  platform::Rect FFooterRect;
  platform::Point FOrigin;
  std::int32_t FPhysWidth = 0;
  std::int32_t FPhysHeight = 0;
  std::int32_t FPrintableWidth = 0;
  std::int32_t FPrintableHeight = 0;
  std::int32_t FPhysOffsetX = 0;
  std::int32_t FPhysOffsetY = 0;
  std::int32_t FLogPixelsX = 0;
  std::int32_t FLogPixelsY = 0;
  bool FIsPrinter = false;
  platform::Canvas* FCanvas = nullptr;
  // The screen bitmap's last size had no pixels, and that has been said.
  bool FScreenFailed = false;
  // The font height set on FCanvas, in logical units; unknown until one is set after a mode
  // change, since each device canvas keeps its own.
  std::optional<std::int32_t> FFontHeight;
};
