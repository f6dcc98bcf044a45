#include "platform/draw/DevicePaint.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <cmath>

namespace platform {

void PaintOnDevicePixels(QPainter& painter, const QPoint& origin, const QImage& picture,
                         const QRect& area, const QColor& background) {
  const QTransform toDevice = painter.deviceTransform();
  // One logical pixel one device pixel: nothing to align, and the plainest copy is the fastest.
  if (toDevice.type() <= QTransform::TxTranslate && picture.devicePixelRatio() == 1.0) {
    const QRect covered = picture.isNull() ? QRect() : QRect(origin, picture.size());
    for (const QRect& r : QRegion(area).subtracted(covered))
      painter.fillRect(r, background);
    const QRect part = area & covered;
    if (!part.isEmpty())
      painter.drawImage(part.topLeft(), picture, part.translated(-origin));
    return;
  }
  // Outwards: the clip, rounded by the toolkit, decides which of these pixels are painted.
  const QRect target = toDevice.mapRect(QRectF(area)).toAlignedRect();
  const QPointF corner = toDevice.map(QPointF(origin));
  const QPoint deviceCorner(static_cast<int>(std::floor(corner.x() + 0.5)),
                            static_cast<int>(std::floor(corner.y() + 0.5)));
  const QRect covered = picture.isNull() ? QRect() : QRect(deviceCorner, picture.size());
  painter.save();
  // From here on one unit is one device pixel.
  painter.setWorldTransform(toDevice.inverted(), true);
  for (const QRect& r : QRegion(target).subtracted(covered))
    painter.fillRect(r, background);
  const QRect part = target & covered;
  // Target and source of one size: nothing is scaled, whatever ratio the picture carries.
  if (!part.isEmpty())
    painter.drawImage(part, picture, part.translated(-deviceCorner));
  painter.restore();
}

QRect CoverDevicePixels(const QRect& area, double ratio) {
  // At a whole ratio every logical edge is a device edge.
  if (ratio == std::floor(ratio))
    return area;
  return area.adjusted(-1, -1, 1, 1);
}

}  // namespace platform
