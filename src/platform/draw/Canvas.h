#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <memory>
#include <string_view>

class QColor;
class QImage;
class QPainter;
class QPaintDevice;

namespace platform {

class Bitmap;

// 0x00BBGGRR. A value with the top bit set names a system colour.
using Color = std::uint32_t;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clBtnFace = 0x8000000F;

// The drawing surfaces (line view, ring view, preview) stay light whatever the desktop's theme:
// a system colour draws as its classic light value, not as the palette's, so that every mark
// drawn in a fixed colour on it reads as it does under a light theme, and the views agree.
inline constexpr Color kClassicBtnFace = 0xEFEFEF;

// The colour a surface draws for the value: a system colour by the rule above.
[[nodiscard]] QColor SurfaceColor(Color color);

enum class PenStyle : std::uint8_t { Solid, Dot };

// The face every canvas draws text in: fixed pitch, so that half- and full-width characters
// take exact cells.
inline constexpr const char* kCanvasFontFamily = "IPAGothic";

// A drawing surface in device pixels with a brush, a one-pixel pen and a font, the way the
// line view's code expects of one. Rectangles exclude their right and bottom edges. Texts are
// code page 932 bytes. Painting on a surface that has no pixels (an empty bitmap) does nothing.
//
// On a screen the pixels are the toolkit's logical ones; a surface of a higher pixel ratio draws
// them at its own finer pixels (see PixelRatio), the coordinates and sizes staying the same.
class Canvas {
 public:
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  virtual ~Canvas();

  void SetBrushColor(Color color) { FBrushColor = color; }
  [[nodiscard]] Color BrushColor() const { return FBrushColor; }
  void SetPenColor(Color color) { FPenColor = color; }
  [[nodiscard]] Color PenColor() const { return FPenColor; }
  void SetPenStyle(PenStyle style) { FPenStyle = style; }
  [[nodiscard]] PenStyle GetPenStyle() const { return FPenStyle; }
  void SetFontColor(Color color) { FFontColor = color; }
  [[nodiscard]] Color FontColor() const { return FFontColor; }
  // The height of the font's character cell in pixels, internal leading included. A height
  // below 1 (a small font on a much reduced preview) draws one pixel high.
  void SetFontHeight(std::int32_t height);
  [[nodiscard]] std::int32_t FontHeight() const { return FFontHeight; }

  // Framed with the pen and filled with the brush. A dotted pen sets every other pixel of the
  // frame, starting at the top-left corner and going round clockwise; the pixels between the
  // dots keep the brush colour. The corners may come in either order.
  void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  // Filled with the brush; an empty or inverted rectangle fills nothing.
  void FillRect(const Rect& r);
  // A one-pixel frame in the brush colour.
  void FrameRect(const Rect& r);
  // The text's cell has its top-left corner at (x, y); the cell (its advance wide and the
  // font height high) is filled with the brush first.
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
  // The same with the fill kept to the part of the cell within `bounds`; the glyphs are drawn
  // whole.
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text, const Rect& bounds);
  [[nodiscard]] std::int32_t TextWidth(std::string_view text);
  // The font's cell height, the same for every text.
  [[nodiscard]] std::int32_t TextHeight(std::string_view text) const;
  // Copies sourceRect of source onto dest of this canvas, stretched when the sizes differ.
  // Source and target may be the same canvas and overlap: the result is as if the whole
  // source had been read before the first pixel is written. A source whose pixels cannot be
  // read back (a printer) gives nothing to copy.
  void CopyRect(const Rect& dest, Canvas& source, const Rect& sourceRect);
  // The whole bitmap with its top-left corner at (x, y).
  virtual void Draw(std::int32_t x, std::int32_t y, Bitmap& bitmap);
  // The device pixels to each pixel of this canvas: a bitmap's own ratio, the ratio of the screen
  // a widget is on, 1 for a printer. A bitmap drawn on a widget is sharp when it has the
  // widget's ratio.
  [[nodiscard]] virtual double PixelRatio();

 protected:
  Canvas();

  // The painter to draw with, begun when needed; nullptr when there is nothing to draw on.
  [[nodiscard]] virtual QPainter* ActivePainter() = 0;
  // The pixels for reading and direct writing, after any painting on them has ended; nullptr
  // when they cannot be reached.
  [[nodiscard]] virtual QImage* Pixels() = 0;
  // The device whose resolution the font metrics follow.
  [[nodiscard]] virtual QPaintDevice* MetricsDevice() = 0;
  // Moves the whole picture down by `rows` device rows (up when negative) for less than a copy
  // of its pixels, where the canvas can (a bitmap moves its view within a taller store): row y
  // then shows what row y - rows showed, and the rows that come in show anything. Pixels() gives
  // the moved picture. False when it cannot; nothing is moved then.
  [[nodiscard]] virtual bool MoveRows(int rows);
  // Every drawing operation reports the device area it may have changed (not yet clipped), so
  // that a bitmap knows what to show again.
  virtual void Changed(const Rect& area);

 private:
  struct Font;

  [[nodiscard]] Font& CurrentFont();

  Color FBrushColor = clWhite;
  Color FPenColor = clBlack;
  PenStyle FPenStyle = PenStyle::Solid;
  Color FFontColor = clBlack;
  std::int32_t FFontHeight = 12;
  std::unique_ptr<Font> FFont;
};

}  // namespace platform
