#include "platform/draw/Bitmap.h"

#include "platform/draw/Canvas.h"
#include "platform/draw/RowCopy.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileWriter.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr QRgb kWhitePixel = 0xFFFFFFFF;

std::string gPictureErrorText =
    "There is not enough memory for a picture of %1 x %2 pixels: it cannot be shown. A smaller "
    "window or zoom needs less.";

std::string PictureErrorText(std::int32_t width, std::int32_t height) {
  std::string text = gPictureErrorText;
  for (const auto& [mark, value] : {std::pair{"%1", width}, std::pair{"%2", height}}) {
    if (const std::size_t at = text.find(mark); at != std::string::npos)
      text.replace(at, 2, std::to_string(value));
  }
  return text;
}

// A preview of tens of megabytes reaches the file in a few large writes, not thousands of rows.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;

// Qt's image writer, which hands the picture over a row at a time, onto the buffered writer.
class WriterDevice : public QIODevice {
 public:
  explicit WriterDevice(FileWriter& writer) : FWriter(writer) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }

  [[nodiscard]] bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    try {
      FWriter.Write({data, static_cast<std::size_t>(size)});
      return size;
    } catch (const FileError&) {
      return -1;
    }
  }

 private:
  FileWriter& FWriter;
};

}  // namespace

PictureError::PictureError(std::int32_t width, std::int32_t height)
    : std::runtime_error(PictureErrorText(width, height)) {}

void SetPictureErrorText(const std::string& text) {
  gPictureErrorText = text;
}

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
  bool MoveRows(int rows) override {
    End();
    return FOwner.MoveRows(rows);
  }
  void Changed(const Rect& area) override { FOwner.AddChanged(area); }
  double PixelRatio() override { return FOwner.FPixelRatio; }

 private:
  Bitmap& FOwner;
  QPainter FPainter;
};

Bitmap::Bitmap()
    : FImage(std::make_unique<QImage>()),
      FCanvas(std::make_unique<BitmapCanvas>(*this)),
      FSelf(std::make_shared<Bitmap*>(this)) {}

Bitmap::~Bitmap() {
  FSelf.reset();
  FCanvas.reset();
}

void Bitmap::SetWidth(std::int32_t width) {
  SetSize(width, FHeight);
}

void Bitmap::SetHeight(std::int32_t height) {
  SetSize(FWidth, height);
}

void Bitmap::SetSize(std::int32_t width, std::int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // A size whose pixels could not be had is tried again.
  if (width == FWidth && height == FHeight && HasPixels())
    return;
  FCanvas->End();
  FWidth = width;
  FHeight = height;
  FChanged = {0, 0, width, height};
  const int deviceWidth = ToDevice(width);
  const int deviceHeight = ToDevice(height);
  if (deviceWidth <= 0 || deviceHeight <= 0) {
    *FImage = QImage();
    FStore.reset();
    return;
  }
  const int keptWidth = FImage->isNull() ? 0 : std::min(deviceWidth, FImage->width());
  const int keptHeight = FImage->isNull() ? 0 : std::min(deviceHeight, FImage->height());
  if (StoreFits(deviceWidth, deviceHeight)) {
    // The kept pixels are in place already: the view has the store's rows.
    *FImage = QImage();
    *FImage = ViewOfStore(deviceWidth, deviceHeight);
    for (int y = 0; y < deviceHeight; ++y) {
      auto* row = reinterpret_cast<QRgb*>(FImage->scanLine(y));
      std::fill(row + (y < keptHeight ? keptWidth : 0), row + deviceWidth, kWhitePixel);
    }
    return;
  }
  // No other picture is kept beside this one: the preview's pictures are hundreds of megabytes
  // on a screen of a high ratio, and one of them must fit beside the one shown.
  auto store = std::make_shared<QImage>(deviceWidth, deviceHeight, QImage::Format_RGB32);
  if (store->isNull()) {
    *FImage = QImage();
    FStore.reset();
    throw PictureError(deviceWidth, deviceHeight);
  }
  const std::size_t keptBytes = static_cast<std::size_t>(keptWidth) * 4;
  for (int y = 0; y < deviceHeight; ++y) {
    auto* row = reinterpret_cast<QRgb*>(store->scanLine(y));
    int white = 0;
    if (y < keptHeight) {
      std::memcpy(row, FImage->constScanLine(y), keptBytes);
      white = keptWidth;
    }
    std::fill(row + white, row + deviceWidth, kWhitePixel);
  }
  *FImage = QImage();
  FStore = std::move(store);
  FTopRow = 0;
  *FImage = ViewOfStore(deviceWidth, deviceHeight);
}

bool Bitmap::StoreHeldAlone() const {
  return FStore && !FImage->isNull() && FImage->constBits() == FStore->constScanLine(FTopRow) &&
         FImage->isDetached() && FStore.use_count() == 2;
}

bool Bitmap::StoreFits(int deviceWidth, int deviceHeight) const {
  if (!StoreHeldAlone())
    return false;
  const auto pixels = [](int w, int h) { return static_cast<std::int64_t>(w) * h; };
  // A store much larger than the picture would hold memory for nothing.
  return FStore->width() >= deviceWidth && FStore->height() >= FTopRow + deviceHeight &&
         2 * pixels(deviceWidth, deviceHeight) >= pixels(FStore->width(), FStore->height());
}

QImage Bitmap::ViewOfStore(int deviceWidth, int deviceHeight) const {
  // Each copy of the view keeps the store alive, however long it is held.
  auto* keep = new std::shared_ptr<QImage>(FStore);
  QImage view(
      const_cast<uchar*>(FStore->constScanLine(FTopRow)), deviceWidth, deviceHeight,
      FStore->bytesPerLine(), FStore->format(),
      [](void* info) { delete static_cast<std::shared_ptr<QImage>*>(info); }, keep);
  view.setDevicePixelRatio(FPixelRatio);
  return view;
}

bool Bitmap::MoveRows(int rows) {
  if (!StoreHeldAlone())
    return false;
  const int width = FImage->width();
  const int height = FImage->height();
  if (rows == 0 || std::abs(rows) >= height)
    return false;
  if (const int top = FTopRow - rows; top >= 0 && top + height <= FStore->height()) {
    FTopRow = top;
    *FImage = QImage();
    *FImage = ViewOfStore(width, height);
    return true;
  }
  // At the end of the spare rows, or without them: the picture is copied once, moved, into a
  // store twice its height, three quarters of the spare rows ahead of it in the direction it
  // goes and a quarter behind, from where it scrolls that far again without a copy.
  std::shared_ptr<QImage> store = FStore;
  if (store->height() < 2 * height) {
    store = std::make_shared<QImage>(FStore->width(), 2 * height, QImage::Format_RGB32);
    // Without the memory for it the caller copies the pixels within the picture.
    if (store->isNull())
      return false;
  }
  const int spare = store->height() - height;
  const int top = rows > 0 ? spare - spare / 4 : spare / 4;
  // Row y of the picture goes to row y + rows.
  const int from = std::max(0, -rows);
  const int to = std::max(0, rows);
  const int count = height - std::abs(rows);
  CopyRows(store->scanLine(top + to), store->bytesPerLine(), FStore->constScanLine(FTopRow + from),
           FStore->bytesPerLine(), count, static_cast<std::size_t>(width) * 4,
           store == FStore ? (top + to) - (FTopRow + from) : 0);
  *FImage = QImage();
  FStore = std::move(store);
  FTopRow = top;
  *FImage = ViewOfStore(width, height);
  return true;
}

bool Bitmap::HasPixels() const {
  return !FImage->isNull() || ToDevice(FWidth) <= 0 || ToDevice(FHeight) <= 0;
}

void Bitmap::SetPixelRatio(double ratio) {
  if (!(ratio > 0.0))
    ratio = 1.0;
  if (ratio == FPixelRatio)
    return;
  FCanvas->End();
  FPixelRatio = ratio;
  FChanged = {0, 0, FWidth, FHeight};
  if (!FImage->isNull()) {
    // Stretched, so that a window moved to another screen shows the old picture, not white,
    // until it is drawn again at the new pixels.
    auto store = std::make_shared<QImage>(FImage->scaled(ToDevice(FWidth), ToDevice(FHeight)));
    *FImage = QImage();
    FStore.reset();
    if (store->isNull())
      throw PictureError(ToDevice(FWidth), ToDevice(FHeight));
    FStore = std::move(store);
    FTopRow = 0;
    *FImage = ViewOfStore(FStore->width(), FStore->height());
    return;
  }
  // A size whose pixels could not be had at the old ratio may fit at the new one.
  const std::int32_t width = FWidth;
  const std::int32_t height = FHeight;
  FWidth = 0;
  FHeight = 0;
  SetSize(width, height);
}

std::int32_t Bitmap::ToDevice(std::int32_t logical) const {
  return ToDevicePixels(logical, FPixelRatio);
}

Canvas& Bitmap::GetCanvas() {
  return *FCanvas;
}

const QImage& Bitmap::Image() {
  FCanvas->End();
  return *FImage;
}

Rect Bitmap::TakeChangedRect() {
  const Rect changed = FChanged;
  FChanged = {};
  return changed;
}

void Bitmap::AddChanged(const Rect& area) {
  const Rect r{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, FWidth),
               std::min(area.Bottom, FHeight)};
  if (r.Right <= r.Left || r.Bottom <= r.Top)
    return;
  if (FChanged.Right <= FChanged.Left || FChanged.Bottom <= FChanged.Top) {
    FChanged = r;
    return;
  }
  FChanged = {std::min(FChanged.Left, r.Left), std::min(FChanged.Top, r.Top),
              std::max(FChanged.Right, r.Right), std::max(FChanged.Bottom, r.Bottom)};
}

void Bitmap::SaveToFile(const std::string& fileName) {
  FCanvas->End();
  bool saved = false;
  if (!FImage->isNull()) {
    try {
      FileWriter file(fileName, kWriteBuffer);
      WriterDevice device(file);
      saved = FImage->save(&device, "BMP");
      if (saved)
        file.Close();
    } catch (const FileError&) {
      saved = false;
    }
  }
  if (!saved)
    throw FileError("cannot write the bitmap " + fileName, fileName);
}

}  // namespace platform
