#include "platform/draw/Canvas.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/RowCopy.h"
#include "platform/text/Cp932.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

QColor SurfaceColor(Color color) {
  if (color == clBtnFace)
    color = kClassicBtnFace;
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

namespace {

QRect ToQRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1));
}

// The pixels of a one-pixel frame round (x1, y1)-(x2, y2), clockwise from the top-left corner.
std::vector<QPoint> FramePixels(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
  std::vector<QPoint> pixels;
  const std::int32_t right = x2 - 1;
  const std::int32_t bottom = y2 - 1;
  for (std::int32_t x = x1; x <= right; ++x)
    pixels.emplace_back(x, y1);
  for (std::int32_t y = y1 + 1; y <= bottom; ++y)
    pixels.emplace_back(right, y);
  if (bottom > y1) {
    for (std::int32_t x = right - 1; x >= x1; --x)
      pixels.emplace_back(x, bottom);
  }
  if (right > x1) {
    for (std::int32_t y = bottom - 1; y > y1; --y)
      pixels.emplace_back(x1, y);
  }
  return pixels;
}

// Clips an unscaled copy to both images; false when nothing is left.
bool ClipCopy(QRect& dest, QRect& source, const QRect& destBounds, const QRect& sourceBounds) {
  const QRect s = source & sourceBounds;
  if (s.isEmpty())
    return false;
  dest.translate(s.topLeft() - source.topLeft());
  dest.setSize(s.size());
  const QRect d = dest & destBounds;
  if (d.isEmpty())
    return false;
  source = QRect(s.topLeft() + (d.topLeft() - dest.topLeft()), d.size());
  dest = d;
  return true;
}

// A rectangle of logical pixels in device pixels at the ratio.
QRect DeviceRect(const Rect& logical, double ratio) {
  return ToQRect(ToDevicePixels(logical.Left, ratio), ToDevicePixels(logical.Top, ratio),
                 ToDevicePixels(logical.Right, ratio), ToDevicePixels(logical.Bottom, ratio));
}

// The logical pixels that cover a rectangle of device pixels.
Rect LogicalBounds(const QRect& device, double ratio) {
  const auto down = [ratio](int v) { return static_cast<std::int32_t>(std::floor(v / ratio)); };
  const auto up = [ratio](int v) { return static_cast<std::int32_t>(std::ceil(v / ratio)); };
  return {down(device.left()), down(device.top()), up(device.right() + 1), up(device.bottom() + 1)};
}

// Whether an unscaled copy within one image moves its whole picture up or down by at most half
// its height, as a scrolling view does: the rows that come in are no more than those that stay.
bool MovesWholePicture(const QRect& dest, const QRect& source, const QImage& image) {
  const int shift = dest.top() - source.top();
  if (shift == 0 || 2 * std::abs(shift) > image.height() || dest.left() != 0 ||
      source.left() != 0 || dest.width() != image.width())
    return false;
  return shift > 0 ? source.top() == 0 && dest.bottom() == image.height() - 1
                   : dest.top() == 0 && source.bottom() == image.height() - 1;
}

}  // namespace

struct Canvas::Font {
  QFont font;
};

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::Changed(const Rect& /*area*/) {}

bool Canvas::MoveRows(int /*rows*/) {
  return false;
}

double Canvas::PixelRatio() {
  return 1.0;
}

void Canvas::SetFontHeight(std::int32_t height) {
  FFontHeight = height;
  if (FFont)
    FFont->font.setPixelSize(std::max(height, 1));
}

// Made on first use: a font needs the GUI application, which fills and copies do not.
Canvas::Font& Canvas::CurrentFont() {
  if (!FFont) {
    FFont = std::make_unique<Font>();
    FFont->font = QFont(QString::fromLatin1(kCanvasFontFamily));
    FFont->font.setPixelSize(std::max(FFontHeight, 1));
  }
  return *FFont;
}

void Canvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 < x1)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  if (x1 == x2 || y1 == y2)
    return;
  QPainter* painter = ActivePainter();
  if (painter == nullptr)
    return;
  Changed({x1, y1, x2, y2});
  const QColor pen = SurfaceColor(FPenColor);
  painter->fillRect(ToQRect(x1, y1, x2, y2), SurfaceColor(FBrushColor));
  if (FPenStyle == PenStyle::Solid) {
    painter->fillRect(ToQRect(x1, y1, x2, y1 + 1), pen);
    painter->fillRect(ToQRect(x1, y2 - 1, x2, y2), pen);
    painter->fillRect(ToQRect(x1, y1, x1 + 1, y2), pen);
    painter->fillRect(ToQRect(x2 - 1, y1, x2, y2), pen);
    return;
  }
  // Each dot a filled pixel: at a pixel ratio above 1 it covers that pixel's device pixels
  // exactly, where a point drawn with a pen would straddle them.
  const std::vector<QPoint> frame = FramePixels(x1, y1, x2, y2);
  for (std::size_t i = 0; i < frame.size(); i += 2)
    painter->fillRect(QRect(frame[i], QSize(1, 1)), pen);
}

void Canvas::FillRect(const Rect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top)
    return;
  if (QPainter* painter = ActivePainter()) {
    painter->fillRect(ToQRect(r.Left, r.Top, r.Right, r.Bottom), SurfaceColor(FBrushColor));
    Changed(r);
  }
}

void Canvas::FrameRect(const Rect& r) {
  if (r.Right <= r.Left || r.Bottom <= r.Top)
    return;
  QPainter* painter = ActivePainter();
  if (painter == nullptr)
    return;
  Changed(r);
  const QColor brush = SurfaceColor(FBrushColor);
  painter->fillRect(ToQRect(r.Left, r.Top, r.Right, r.Top + 1), brush);
  painter->fillRect(ToQRect(r.Left, r.Bottom - 1, r.Right, r.Bottom), brush);
  painter->fillRect(ToQRect(r.Left, r.Top, r.Left + 1, r.Bottom), brush);
  painter->fillRect(ToQRect(r.Right - 1, r.Top, r.Right, r.Bottom), brush);
}

void Canvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  constexpr auto kLeast = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMost = std::numeric_limits<std::int32_t>::max();
  TextOut(x, y, text, {kLeast, kLeast, kMost, kMost});
}

void Canvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text, const Rect& bounds) {
  QPainter* painter = ActivePainter();
  if (painter == nullptr || text.empty())
    return;
  const QFont& font = CurrentFont().font;
  if (painter->font() != font)
    painter->setFont(font);
  const QString shown = Cp932ToQString(text);
  const QFontMetrics metrics = painter->fontMetrics();
  const int advance = metrics.horizontalAdvance(shown);
  const std::int32_t left = std::max(x, bounds.Left);
  const std::int32_t top = std::max(y, bounds.Top);
  const std::int32_t right = std::min(x + advance, bounds.Right);
  const std::int32_t bottom = std::min(y + std::max(FFontHeight, 1), bounds.Bottom);
  if (left < right && top < bottom)
    painter->fillRect(ToQRect(left, top, right, bottom), SurfaceColor(FBrushColor));
  painter->setPen(SurfaceColor(FFontColor));
  painter->drawText(QPoint(x, y + metrics.ascent()), shown);
  // Glyphs may reach a little beyond their cell; a generous margin is cheaper than measuring
  // their ink.
  const int height = std::max({FFontHeight, metrics.height(), 1});
  const int margin = height / 4 + 1;
  Changed({x - margin, y, x + advance + margin, y + height + margin});
}

std::int32_t Canvas::TextWidth(std::string_view text) {
  const QFontMetrics metrics(CurrentFont().font, MetricsDevice());
  return metrics.horizontalAdvance(Cp932ToQString(text));
}

std::int32_t Canvas::TextHeight(std::string_view) const {
  return FFontHeight;
}

void Canvas::CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect) {
  QImage* from = source.Pixels();
  if (from == nullptr || from->isNull())
    return;
  QRect d = ToQRect(dest.Left, dest.Top, dest.Right, dest.Bottom);
  if (d.isEmpty() || sourceRect.Right <= sourceRect.Left || sourceRect.Bottom <= sourceRect.Top)
    return;
  // The source in its image's own pixels; the target in this canvas's.
  const double fromRatio = from->devicePixelRatio();
  QRect s = DeviceRect(sourceRect, fromRatio);
  if (d.size() != QSize(sourceRect.Width(), sourceRect.Height())) {
    const QImage part = from->copy(s);
    if (QPainter* painter = ActivePainter()) {
      painter->drawImage(d, part);
      Changed(dest);
    }
    return;
  }
  QImage* to = Pixels();
  if (to != nullptr && !to->isNull() && to->format() == from->format() && to->depth() == 32 &&
      to->devicePixelRatio() == fromRatio) {
    // Both in device pixels from here on.
    d = DeviceRect(dest, fromRatio);
    if (!ClipCopy(d, s, to->rect(), from->rect()))
      return;
    const int shift = to == from ? d.top() - s.top() : 0;
    if (MovesWholePicture(d, s, *to) && MoveRows(shift)) {
      // The rows outside the target keep their pixels: the move took them to the rows it
      // uncovered, and they come back from there.
      const int first = shift > 0 ? 0 : to->height() + shift;
      CopyRows(to->scanLine(first), to->bytesPerLine(), to->constScanLine(first + shift),
               to->bytesPerLine(), std::abs(shift), static_cast<std::size_t>(to->width()) * 4,
               -shift);
      Changed(LogicalBounds(d, fromRatio));
      return;
    }
    // Unshare the target before taking row pointers, so that a copy of the image held
    // elsewhere can never leave them pointing into different buffers halfway.
    uchar* toBits = to->bits();
    const qsizetype fromStride = from->bytesPerLine();
    const qsizetype toStride = to->bytesPerLine();
    CopyRows(toBits + d.top() * toStride + static_cast<qsizetype>(d.left()) * 4, toStride,
             from->constBits() + s.top() * fromStride + static_cast<qsizetype>(s.left()) * 4,
             fromStride, d.height(), static_cast<std::size_t>(d.width()) * 4, shift);
    Changed(LogicalBounds(d, fromRatio));
    return;
  }
  const QImage part = from->copy(s);
  if (QPainter* painter = ActivePainter()) {
    painter->drawImage(d.topLeft(), part);
    Changed({d.left(), d.top(), d.left() + sourceRect.Width(), d.top() + sourceRect.Height()});
  }
}

void Canvas::Draw(std::int32_t x, std::int32_t y, Bitmap& bitmap) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
    return;
  const QImage& image = bitmap.Image();
  if (QPainter* painter = ActivePainter()) {
    painter->drawImage(QPoint(x, y), image);
    Changed({x, y, x + bitmap.Width(), y + bitmap.Height()});
  }
}

}  // namespace platform
