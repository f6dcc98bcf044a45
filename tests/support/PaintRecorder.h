#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <QApplication>

#include <vector>

namespace test_support {

// Records the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget& widget) : FWidget(widget) { widget.installEventFilter(this); }
  ~PaintRecorder() override { FWidget.removeEventFilter(this); }
  PaintRecorder(const PaintRecorder&) = delete;
  PaintRecorder& operator=(const PaintRecorder&) = delete;

  // Handles the events waiting now, repaints included; then tells the regions painted since
  // the last call.
  std::vector<QRegion> Take() {
    QApplication::processEvents();
    QApplication::processEvents();
    std::vector<QRegion> painted;
    painted.swap(FPainted);
    return painted;
  }

  // Waits at most two seconds for a paint event; false when none came.
  bool WaitForPaint() {
    QElapsedTimer timer;
    timer.start();
    while (FPainted.empty() && timer.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !FPainted.empty();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &FWidget && event->type() == QEvent::Paint)
      FPainted.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }

 private:
  QWidget& FWidget;
  std::vector<QRegion> FPainted;
};

// The union of the regions.
inline QRegion United(const std::vector<QRegion>& regions) {
  QRegion all;
  for (const QRegion& r : regions)
    all += r;
  return all;
}

}  // namespace test_support
