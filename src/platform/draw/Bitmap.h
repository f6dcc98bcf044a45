#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class QImage;

namespace platform {

class Canvas;

// The pixels of a picture could not be allocated. The message is the text set with
// SetPictureErrorText, in the user's language, with the picture's size in device pixels.
class PictureError : public std::runtime_error {
 public:
  PictureError(std::int32_t width, std::int32_t height);
};

// The message of a PictureError: "%1" and "%2" stand for the picture's width and height in
// pixels.
void SetPictureErrorText(const std::string& text);

// An off-screen image of 32-bit pixels with its canvas. A new or enlarged area is white; a
// resize keeps the pixels that stay inside, so an image can grow and be moved on itself.
//
// Sizes and the canvas are in logical pixels; the image has PixelRatio device pixels to each of
// them, so that a bitmap for a screen of ratio 2 holds its text and lines at the screen's own
// pixels. At the default ratio 1 the two are the same.
//
// When the pixels of a size cannot be allocated, the bitmap keeps that size without pixels: its
// image is null, drawing on it does nothing and it shows nothing, until a size that fits is set.
class Bitmap {
 public:
  Bitmap();
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  [[nodiscard]] std::int32_t Width() const { return FWidth; }
  [[nodiscard]] std::int32_t Height() const { return FHeight; }
  // A size below 0 counts as 0. These three and SetPixelRatio raise PictureError when the pixels
  // cannot be allocated.
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);
  void SetSize(std::int32_t width, std::int32_t height);
  // Whether the present size has its pixels: false only after an allocation failed.
  [[nodiscard]] bool HasPixels() const;
  [[nodiscard]] double PixelRatio() const { return FPixelRatio; }
  // A ratio of 0 or less, or not a number, counts as 1. The picture so far is kept, stretched to
  // the new pixels, until it is drawn again.
  void SetPixelRatio(double ratio);
  // A logical coordinate in device pixels of the image.
  [[nodiscard]] std::int32_t ToDevice(std::int32_t logical) const;

  [[nodiscard]] Canvas& GetCanvas();
  // The pixels, with any painting on them finished; a null image while a side is 0. The image
  // carries the pixel ratio.
  [[nodiscard]] const QImage& Image();
  // A BMP file; raises FileError when it cannot be written.
  void SaveToFile(const std::string& fileName);

  // The part of the image that drawing or a resize has changed since the last call, which
  // empties it: a window that shows the bitmap repaints only that.
  [[nodiscard]] Rect TakeChangedRect();
  [[nodiscard]] const Rect& ChangedRect() const { return FChanged; }
  // Expires with the bitmap, so that a window showing it never paints from a freed one.
  [[nodiscard]] std::weak_ptr<Bitmap*> WeakSelf() const { return FSelf; }

 private:
  class BitmapCanvas;

  void AddChanged(const Rect& area);
  // Whether the picture shown is the view of the store from FTopRow, and nobody else holds
  // either, nor a picture shown before: its pixels can then change under nobody.
  [[nodiscard]] bool StoreHeldAlone() const;
  // Whether the store can take a picture of that size in place of the one shown.
  [[nodiscard]] bool StoreFits(int deviceWidth, int deviceHeight) const;
  // The part of the store of that size from its row FTopRow on, with the store's rows.
  [[nodiscard]] QImage ViewOfStore(int deviceWidth, int deviceHeight) const;
  // The picture moved down by `rows` device rows (up when negative) by moving the view within
  // the store; see Canvas::MoveRows.
  [[nodiscard]] bool MoveRows(int rows);

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  double FPixelRatio = 1.0;
  // A view into FStore. The preview goes back and forth between the printable area and the
  // slightly larger sheet: both fit in the one store of the sheet's size, so that neither
  // needs fresh memory, whose first touch costs far more than drawing on memory in use.
  std::unique_ptr<QImage> FImage;
  std::shared_ptr<QImage> FStore;
  // The store row the picture starts at. A picture that scrolls gets a store of twice its height,
  // so that a scroll moves the view instead of the pixels.
  int FTopRow = 0;
  std::unique_ptr<BitmapCanvas> FCanvas;
  Rect FChanged;
  std::shared_ptr<Bitmap*> FSelf;
};

}  // namespace platform
