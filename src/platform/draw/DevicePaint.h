#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

class QImage;
class QPainter;

namespace platform {

// Paints the part `area` (logical pixels of the painter) of a picture of device pixels whose
// top-left corner lies at the logical point `origin`, and fills what of `area` the picture does
// not cover with `background`. A null picture covers nothing.
//
// At a fractional pixel ratio, or on a widget at a fractional place in its window, logical
// edges fall between device pixels, and rounding them anew for each part painted leaves seams.
// Here the picture's corner is rounded to a device pixel once and its pixels are copied one to
// one onto the device pixels that the painter's clip lets through, so that every device pixel
// gets the same colour whichever part of the widget is painted.
void PaintOnDevicePixels(QPainter& painter, const QPoint& origin, const QImage& picture,
                         const QRect& area, const QColor& background);

// A logical rectangle grown by what the toolkit's rounding of its edges to device pixels may
// leave out, so that an update of it repaints every device pixel it touches.
[[nodiscard]] QRect CoverDevicePixels(const QRect& area, double ratio);

}  // namespace platform
