#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

namespace platform {

// A plain drawing surface that hands every repaint request to its owner with the rectangle that
// must be repainted.
class PaintBox : public QWidget {
 public:
  explicit PaintBox(QWidget* parent = nullptr);

  std::function<void(const QRect& clip)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
