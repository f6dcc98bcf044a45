/*
 * Keeps a bitmap as a QImage behind a canvas that opens its QPainter lazily. Drawing through the
 * canvas begins painting. Every direct use of the pixels ends it first: a resize, Image,
 * SaveToFile or Pixels. SetSize rebuilds the image in RGB32, filled white, with the old picture
 * copied into the top-left corner.
 */
#include "platform/Bitmap.h"

#include "platform/Canvas.h"
#include "platform/FileStream.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace platform {

// Painting begins on first use and ends whenever the pixels are wanted directly: a QImage
// cannot change size or be read for a file while a painter is open on it.
class Bitmap::BitmapCanvas : public Canvas {
 public:
  explicit BitmapCanvas(Bitmap& owner) : FOwner(owner) {}
  ~BitmapCanvas() override { End(); }

  void End() {
    if (FPainter.isActive())
      FPainter.end();
  }

 protected:
  QPainter* ActivePainter() override {
    // A bitmap with a side of 0 has a null image, so drawing calls get no painter.
    if (FOwner.FImage->isNull())
      return nullptr;
    if (!FPainter.isActive())
      FPainter.begin(FOwner.FImage.get());
    return &FPainter;
  }
  QImage* Pixels() override {
    End();
    return FOwner.FImage.get();
  }
  QPaintDevice* MetricsDevice() override { return FOwner.FImage.get(); }

 private:
  Bitmap& FOwner;
  QPainter FPainter;
};

Bitmap::Bitmap()
    : FImage(std::make_unique<QImage>()), FCanvas(std::make_unique<BitmapCanvas>(*this)) {}

Bitmap::~Bitmap() {
  // The canvas goes first, so its painter ends while the image it paints on still exists.
  FCanvas.reset();
}

void Bitmap::SetWidth(std::int32_t width) {
  SetSize(width, FHeight);
}

void Bitmap::SetHeight(std::int32_t height) {
  SetSize(FWidth, height);
}

void Bitmap::SetSize(std::int32_t width, std::int32_t height) {
  // Negative sizes count as 0, and a side of 0 leaves a null image.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight)
    return;
  FCanvas->End();
  QImage resized;
  if (width > 0 && height > 0) {
    resized = QImage(width, height, QImage::Format_RGB32);
    resized.fill(Qt::white);
    if (!FImage->isNull()) {
      QPainter painter(&resized);
      painter.drawImage(0, 0, *FImage);
    }
  }
  *FImage = std::move(resized);
  FWidth = width;
  FHeight = height;
}

Canvas& Bitmap::GetCanvas() {
  return *FCanvas;
}

const QImage& Bitmap::Image() {
  FCanvas->End();
  return *FImage;
}

void Bitmap::SaveToFile(const std::string& fileName) {
  FCanvas->End();
  const QString name = QFile::decodeName(QByteArray::fromStdString(fileName));
  // A null image is not written and raises the same FileError as a failed save.
  if (FImage->isNull() || !FImage->save(name, "BMP"))
    throw FileError("cannot write the bitmap " + fileName, fileName);
}

}  // namespace platform
