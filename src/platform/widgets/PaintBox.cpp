#include "platform/widgets/PaintBox.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/DevicePaint.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace platform {

class PaintBox::PaintBoxCanvas : public Canvas {
 public:
  explicit PaintBoxCanvas(PaintBox& owner) : FOwner(owner) {}

  void Draw(std::int32_t x, std::int32_t y, Bitmap& bitmap) override {
    const Rect changed = bitmap.TakeChangedRect();
    const Point origin{x, y};
    const bool same = !FShown.expired() && FShownBitmap == &bitmap && FOrigin == origin &&
                      FShownWidth == bitmap.Width() && FShownHeight == bitmap.Height();
    if (!same) {
      FShown = bitmap.WeakSelf();
      FShownBitmap = &bitmap;
      FOrigin = origin;
      FShownWidth = bitmap.Width();
      FShownHeight = bitmap.Height();
      Request(FOwner.rect());
      return;
    }
    if (changed.Right > changed.Left && changed.Bottom > changed.Top)
      Request(QRect(changed.Left + x, changed.Top + y, changed.Width(), changed.Height()));
  }

  // The part of a paint event's region that no Draw asked for; the requests it answers are
  // done with.
  QRegion Unrequested(const QRegion& painted) {
    const QRegion unrequested = painted.subtracted(FRequested);
    FRequested = FRequested.subtracted(painted);
    return unrequested;
  }

  void Paint(QPainter& painter, const QRect& area) {
    const std::shared_ptr<Bitmap*> shown = FShown.lock();
    const QColor face = SurfaceColor(clBtnFace);
    static const QImage kNothing;
    // A bitmap whose pixels could not be allocated shows as the button face.
    const QImage& image = shown ? (**shown).Image() : kNothing;
    PaintOnDevicePixels(painter, QPoint(FOrigin.X, FOrigin.Y), image, area, face);
  }

 protected:
  QPainter* ActivePainter() override { return nullptr; }
  QImage* Pixels() override { return nullptr; }
  QPaintDevice* MetricsDevice() override { return &FOwner; }
  double PixelRatio() override { return FOwner.devicePixelRatioF(); }

 private:
  void Request(const QRect& area) {
    const QRect covering = CoverDevicePixels(area, FOwner.devicePixelRatioF());
    FRequested += covering;
    FOwner.update(covering);
  }

  PaintBox& FOwner;
  QRegion FRequested;
  std::weak_ptr<Bitmap*> FShown;
  // Compared only while FShown has not expired; never followed.
  const Bitmap* FShownBitmap = nullptr;
  Point FOrigin;
  std::int32_t FShownWidth = 0;
  std::int32_t FShownHeight = 0;
};

PaintBox::PaintBox(QWidget* parent)
    : QWidget(parent),
      FCanvas(std::make_unique<PaintBoxCanvas>(*this)),
      FPixelRatio(devicePixelRatioF()) {
  // Every pixel is painted in the paint event, so Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

PaintBox::~PaintBox() = default;

Canvas& PaintBox::GetCanvas() {
  return *FCanvas;
}

void PaintBox::paintEvent(QPaintEvent* event) {
  // A window moved to a screen of another pixel ratio is repainted whole: the views lay out
  // their bitmaps again for the new pixels, as after a resize.
  const double ratio = devicePixelRatioF();
  if (ratio != FPixelRatio) {
    FPixelRatio = ratio;
    if (OnResize)
      OnResize(width(), height());
  }
  {
    QPainter painter(this);
    for (const QRect& r : event->region())
      FCanvas->Paint(painter, r);
  }
  const QRegion unrequested = FCanvas->Unrequested(event->region());
  if (OnPaint && !unrequested.isEmpty())
    OnPaint(unrequested.boundingRect());
}

void PaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResize)
    OnResize(event->size().width(), event->size().height());
}

}  // namespace platform
