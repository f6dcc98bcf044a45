#pragma once

#include "platform/draw/Canvas.h"
#include "platform/draw/Geometry.h"

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

class QPaintEvent;
class QResizeEvent;

namespace platform {

class Bitmap;

// The widget a view shows its bitmap in. Drawing a bitmap on its canvas copies no pixels: the
// canvas remembers the bitmap and asks for a repaint of the part that changed since the last
// time, and the widget's paint event copies that part. The widget keeps showing the last bitmap
// drawn on it, so a repaint after the window was uncovered shows the right pixels at once; the
// area the bitmap does not cover shows the surfaces' button face (SurfaceColor).
//
// The other drawing operations of the canvas do nothing: all drawing goes to bitmaps.
class PaintBox : public QWidget {
 public:
  explicit PaintBox(QWidget* parent = nullptr);
  ~PaintBox() override;
  PaintBox(const PaintBox&) = delete;
  PaintBox& operator=(const PaintBox&) = delete;

  [[nodiscard]] Canvas& GetCanvas();

  // Called after a repaint that the widget did not ask for itself (uncovered, resized, an
  // update from outside), with the rectangle round what was repainted; the repaints that show
  // what was drawn on the canvas do not call it, so that a handler which marks the area for
  // drawing again does not bring about a redraw on every tick.
  std::function<void(const QRect& clip)> OnPaint;
  // Called after every change of the widget's size, with the new width and height, and when the
  // widget first paints at a pixel ratio other than before (moved to another screen).
  std::function<void(std::int32_t, std::int32_t)> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class PaintBoxCanvas;

  std::unique_ptr<PaintBoxCanvas> FCanvas;
  // The ratio of the last paint, or the application's before the first.
  double FPixelRatio;
};

}  // namespace platform
