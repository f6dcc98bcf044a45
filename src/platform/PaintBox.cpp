/*
 * Forwards each paint event's rectangle to OnPaint; with no handler set, nothing is drawn.
 */
#include "platform/PaintBox.h"

#include <QPaintEvent>

namespace platform {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::paintEvent(QPaintEvent* event) {
  if (OnPaint)
    OnPaint(event->rect());
}

}  // namespace platform
