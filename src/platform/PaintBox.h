#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"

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
// drawn on it, so a repaint after the window was uncovered needs nothing from the view; the
// area the bitmap does not cover shows the button face.
//
// The other drawing operations of the canvas do nothing: all drawing goes to bitmaps.
class PaintBox : public QWidget {
 public:
  explicit PaintBox(QWidget* parent = nullptr);
  ~PaintBox() override;
  PaintBox(const PaintBox&) = delete;
  PaintBox& operator=(const PaintBox&) = delete;

  [[nodiscard]] Canvas& GetCanvas();

  // Called after every change of the widget's size, with the new width and height.
  std::function<void(std::int32_t, std::int32_t)> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class PaintBoxCanvas;

  std::unique_ptr<PaintBoxCanvas> FCanvas;
};

}  // namespace platform
