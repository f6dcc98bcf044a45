/*
 * Draws each main-window command's pictogram with QPainter in a 16-unit square, scaled to the
 * requested pixel size, and wraps it in an icon engine that redraws it whenever it is shown. Draw
 * picks the shapes for a command name from a chain of name tests. Render paints them onto a
 * transparent square image. WithEdge adds a halo in the window-text colour for a dark ground.
 * CommandIconEngine caches each finished pixmap in QPixmapCache under a key of name, side, mode
 * and two palette colours, so a theme change produces new keys instead of stale hits. CommandIcon
 * probes Render at one pixel to refuse unknown names before it makes an engine.
 */
#include "ui/uCommandIcons.h"

#include "platform/draw/Ground.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace uCommandIcons {
namespace {

// The shared colours; the helpers darken or lighten them for borders and shading, so changing one
// here changes every icon that uses it.
const QColor kOutline(40, 40, 40);
const QColor kBlue(30, 90, 200);
const QColor kGreen(20, 150, 40);
const QColor kRed(200, 30, 30);
const QColor kYellow(240, 200, 60);
const QColor kGrey(120, 120, 120);

// A sheet with its top-right corner cut off 3 units each way; the two extra lines draw the folded
// flap, so w or h below 3 would make the cut overlap the sheet's own edges. The defaults give a 10
// by 14 sheet starting at (3, 1).
void Page(QPainter& p, double x = 3, double y = 1, double w = 10, double h = 14) {
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 3, y);
  path.lineTo(x + w, y + 3);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.setPen(QPen(kOutline, 0.8));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
  p.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
}

// The darker tab is drawn first so that the body, starting two units lower at y 5, covers its
// lower part.
void Folder(QPainter& p) {
  p.setPen(QPen(kOutline, 0.8));
  p.setBrush(kYellow.darker(115));
  p.drawRect(QRectF(1, 3, 6, 3));
  p.setBrush(kYellow);
  p.drawRect(QRectF(1, 5, 14, 9));
}

// k scales the 14-unit design to the side s: for ActionSaveOptions s is 8, so k is about 0.57 and
// the white label is about 4.6 by 2.9 units at (9.7, 8.6).
void Floppy(QPainter& p, const QColor& colour, double x = 1, double y = 1, double s = 14) {
  const double k = s / 14;
  p.setPen(QPen(kOutline, 0.8));
  p.setBrush(colour);
  p.drawRect(QRectF(x, y, s, s));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(x + 3 * k, y + 1 * k, 8 * k, 5 * k));
  p.setBrush(kGrey.lighter(150));
  p.drawRect(QRectF(x + 3 * k, y + 9 * k, 8 * k, 5 * k));
}

// The handle is drawn before the lens so the filled lens hides its inner end; it runs from 0.7 r
// to 1.9 r along the down-right diagonal, so with the defaults it ends at (15.05, 15.05), inside
// the square.
void Magnifier(QPainter& p, double cx = 6.5, double cy = 6.5, double r = 4.5) {
  p.setPen(QPen(kOutline, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.9, cy + r * 1.9));
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(QColor(200, 230, 255));
  p.drawEllipse(QPointF(cx, cy), r, r);
}

// A filled arrow head of the given direction (0 up, 1 right, 2 down, 3 left) inside rect.
void Triangle(QPainter& p, int direction, const QRectF& r, const QColor& colour) {
  QPolygonF t;
  switch (direction) {
    case 0:
      t << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
      break;
    case 1:
      t << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
      break;
    case 2:
      t << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom());
      break;
    // Any direction other than 0, 1 or 2 lands here and points left, so 3 is never tested for
    // explicitly.
    default:
      t << r.topRight() << r.bottomRight() << QPointF(r.left(), r.center().y());
      break;
  }
  p.setPen(QPen(colour.darker(140), 0.6));
  p.setBrush(colour);
  p.drawPolygon(t);
}

// An arrow with a shaft: direction as for Triangle.
void Arrow(QPainter& p, int direction, const QRectF& r, const QColor& colour) {
  // The head takes half of r along the arrow's axis, and the shaft is a third of r across it,
  // centred, running from the far end to the head's base. Example: direction 1 in (7, 5, 9, 7)
  // gives a head 4.5 wide moved to end at x 16, and a shaft from x 7 to 11.5, 7/3 high around y
  // 8.5.
  const bool vertical = direction == 0 || direction == 2;
  QRectF head = r;
  QRectF shaft = r;
  if (vertical) {
    head.setHeight(r.height() / 2);
    shaft = QRectF(r.center().x() - r.width() / 6, r.top(), r.width() / 3, r.height());
    if (direction == 0)
      shaft.setTop(r.top() + head.height());
    else {
      head.moveBottom(r.bottom());
      shaft.setBottom(r.bottom() - head.height());
    }
  } else {
    head.setWidth(r.width() / 2);
    shaft = QRectF(r.left(), r.center().y() - r.height() / 6, r.width(), r.height() / 3);
    if (direction == 3)
      shaft.setLeft(r.left() + head.width());
    else {
      head.moveRight(r.right());
      shaft.setRight(r.right() - head.width());
    }
  }
  // The shaft has no pen so no outline shows where it meets the head's base.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRect(shaft);
  Triangle(p, direction, head, colour);
}

void Printer(QPainter& p) {
  p.setPen(QPen(kOutline, 0.8));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1, 8, 6));
  p.setBrush(kGrey.lighter(130));
  p.drawRoundedRect(QRectF(1, 6, 14, 6), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 10, 8, 5));
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(12.5, 8), 0.8, 0.8);
}

// Sixteen points alternate between r and 0.72 r at steps of pi/8, which makes eight teeth; the
// centre circle is added to the same path and, under the path's default odd-even fill, stays an
// unfilled hole.
void Gear(QPainter& p, double cx = 8, double cy = 8, double r = 6) {
  QPainterPath path;
  const int teeth = 8;
  for (int i = 0; i < teeth * 2; ++i) {
    const double a = i * std::numbers::pi / teeth;
    const double rr = (i % 2 == 0) ? r : r * 0.72;
    const QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  path.addEllipse(QPointF(cx, cy), r * 0.3, r * 0.3);
  p.setPen(QPen(kOutline, 0.7));
  p.setBrush(kGrey.lighter(120));
  p.drawPath(path);
}

void Clock(QPainter& p, double cx = 8, double cy = 8, double r = 6.5,
           const QColor& face = Qt::white) {
  // One hand points straight up to 0.7 r, the other down-right to (0.5 r, 0.2 r) from the centre.
  p.setPen(QPen(kOutline, 1.0));
  p.setBrush(face);
  p.drawEllipse(QPointF(cx, cy), r, r);
  p.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(cx, cy), QPointF(cx, cy - r * 0.7));
  p.drawLine(QPointF(cx, cy), QPointF(cx + r * 0.5, cy + r * 0.2));
}

// A coloured rounded square with a short white label.
void Label(QPainter& p, const QColor& background, const QString& text, double pixelSize = 8) {
  // pixelSize is cast to int, so a fractional size is truncated; the text is centred over the full
  // 16-unit square, not the inset rounded one.
  p.setPen(QPen(background.darker(140), 0.8));
  p.setBrush(background);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = p.font();
  font.setPixelSize(static_cast<int>(pixelSize));
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

void Cross(QPainter& p, const QRectF& r, const QColor& colour) {
  p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void Bar(QPainter& p, const QRectF& r, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRect(r);
}

void Circle(QPainter& p, const QColor& colour, const QString& glyph) {
  p.setPen(QPen(colour.darker(140), 0.8));
  p.setBrush(colour);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font = p.font();
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, glyph);
}

void Lines(QPainter& p, const std::array<std::pair<double, QColor>, 4>& rows) {
  // Four bars 2 units high, starting at y 2.5 and stepping 3.5, so they sit at 2.5, 6, 9.5 and 13
  // and the last ends at 15, just inside the frame's bottom at 15.5.
  p.setPen(QPen(kOutline, 0.6));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 0.5, 15, 15));
  double y = 2.5;
  for (const auto& [length, colour] : rows) {
    Bar(p, QRectF(2, y, length, 2), colour);
    y += 3.5;
  }
}

// False for a name that is not a command.
bool Draw(QPainter& p, std::string_view name) {
  // Names are tested in order against the literals; a name that matches none draws nothing, and
  // Render turns the false result into a null image. Every coordinate is in the 16-unit space set
  // up by Render's scale.
  if (name == "ActionNew") {
    Page(p);
  } else if (name == "ActionOpen") {
    Folder(p);
  } else if (name == "ActionSave") {
    Floppy(p, kBlue);
  } else if (name == "ActionSaveAs") {
    // A floppy shrunk to 12 units at the origin leaves the bottom-right corner free for the pencil
    // stroke.
    Floppy(p, kBlue, 0, 0, 12);
    p.setPen(QPen(kYellow.darker(130), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 15), QPointF(15, 9));
  } else if (name == "ActionExport") {
    Page(p, 1, 1, 9, 14);
    Arrow(p, 1, QRectF(7, 5, 9, 7), kGreen);
  } else if (name == "ActionLoadOptions") {
    Gear(p, 7, 7, 6);
    Arrow(p, 2, QRectF(9, 7, 7, 9), kGreen);
  } else if (name == "ActionSaveOptions") {
    Gear(p, 7, 7, 6);
    Floppy(p, kBlue, 8, 8, 8);
  } else if (name == "ActionExit") {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(150, 90, 40));
    p.drawRect(QRectF(2, 1, 7, 14));
    Arrow(p, 1, QRectF(7, 5, 9, 6), kRed);
  } else if (name == "ActionStart") {
    Triangle(p, 1, QRectF(3, 2, 11, 12), kGreen);
  } else if (name == "ActionStop") {
    Bar(p, QRectF(3, 3, 10, 10), kRed);
  } else if (name == "ActionLongStart") {
    Triangle(p, 1, QRectF(1, 1, 9, 10), kGreen);
    Clock(p, 11, 11, 4.5);
  } else if (name == "ActionLongStop") {
    Bar(p, QRectF(1, 1, 9, 9), kRed);
    Clock(p, 11, 11, 4.5);
  } else if (name == "ActionRing") {
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt arcs take sixteenths of a degree: the arc starts at 90 degrees (top) and sweeps 270
    // counter-clockwise, leaving the top-right quarter open where the arrow head sits.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
    Triangle(p, 1, QRectF(7, 0, 5, 5), kBlue);
  } else if (name == "ActionModeLong") {
    Clock(p);
  } else if (name == "ActionCommSetting") {
    QPolygonF plug;
    plug << QPointF(1, 4) << QPointF(15, 4) << QPointF(13, 12) << QPointF(3, 12);
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kGrey.lighter(140));
    p.drawPolygon(plug);
    p.setBrush(kOutline);
    // Five pins in the upper row step 2.25 from x 3.5; the four in the lower row start 1.1 further
    // in, about half a step.
    for (int i = 0; i < 5; ++i)
      p.drawEllipse(QPointF(3.5 + i * 2.25, 6.5), 0.7, 0.7);
    for (int i = 0; i < 4; ++i)
      p.drawEllipse(QPointF(4.6 + i * 2.25, 9.5), 0.7, 0.7);
  } else if (name == "ActionHelp") {
    Circle(p, kBlue, QStringLiteral("?"));
  } else if (name == "ActionAbout") {
    Circle(p, QColor(120, 60, 170), QStringLiteral("i"));
  } else if (name == "ActionFind") {
    Magnifier(p);
  } else if (name == "ActionFindPrev") {
    Magnifier(p, 5.5, 5.5, 4);
    Arrow(p, 0, QRectF(10, 8, 6, 8), kBlue);
  } else if (name == "ActionFindNext") {
    Magnifier(p, 5.5, 5.5, 4);
    Arrow(p, 2, QRectF(10, 8, 6, 8), kBlue);
  } else if (name == "ActionJump") {
    Arrow(p, 1, QRectF(0, 4, 12, 8), kBlue);
    Bar(p, QRectF(13, 1, 2, 14), kOutline);
  } else if (name == "ActionPagePrev") {
    Triangle(p, 3, QRectF(4, 2, 8, 12), kBlue);
  } else if (name == "ActionPageNext") {
    Triangle(p, 1, QRectF(4, 2, 8, 12), kBlue);
  } else if (name == "ActionPage1st") {
    Bar(p, QRectF(2, 2, 2, 12), kBlue);
    Triangle(p, 3, QRectF(5, 2, 8, 12), kBlue);
  } else if (name == "ActionPageLast") {
    Triangle(p, 1, QRectF(3, 2, 8, 12), kBlue);
    Bar(p, QRectF(12, 2, 2, 12), kBlue);
  } else if (name == "ActionViewModeHeap") {
    // The extra braces initialise the std::array's inner built-in array.
    Lines(p, {{{12, kOutline}, {12, kOutline}, {12, kOutline}, {12, kOutline}}});
  } else if (name == "ActionViewModeSeparateTarget") {
    Lines(p, {{{8, kBlue}, {12, kRed}, {5, kBlue}, {10, kRed}}});
  } else if (name == "ActionViewModeCr") {
    Label(p, QColor(0, 128, 128), QStringLiteral("CR"));
  } else if (name == "ActionViewModeLf") {
    Label(p, QColor(0, 100, 160), QStringLiteral("LF"));
  } else if (name == "ActionViewDec") {
    Label(p, QColor(200, 110, 0), QStringLiteral("10"), 9);
  } else if (name == "ActionViewHex") {
    Label(p, QColor(160, 60, 0), QStringLiteral("16"), 9);
  } else if (name == "ActionViewAscii") {
    Label(p, QColor(60, 120, 40), QStringLiteral("A"), 11);
  } else if (name == "ActionViewKanji") {
    Label(p, QColor(150, 30, 90), QStringLiteral("漢"), 11);
  } else if (name == "ActionViewKanjiBin") {
    Label(p, QColor(90, 30, 150), QStringLiteral("漢h"), 8);
  } else if (name == "ActionViewIdle") {
    QPolygonF glass;
    // The points go top-left, top-right, bottom-left, bottom-right, so the edges cross at the
    // centre and the shape fills as two triangles meeting at a point.
    glass << QPointF(3, 1) << QPointF(13, 1) << QPointF(3, 15) << QPointF(13, 15);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(kYellow);
    p.drawPolygon(glass);
  } else if (name == "ActionViewTime") {
    Bar(p, QRectF(7, 0, 2, 3), kOutline);
    Clock(p, 8, 9, 6, QColor(220, 240, 220));
  } else if (name == "ActionViewLineState") {
    QPolygonF wave;
    wave << QPointF(0, 12) << QPointF(3, 12) << QPointF(3, 4) << QPointF(8, 4) << QPointF(8, 12)
         << QPointF(12, 12) << QPointF(12, 4) << QPointF(16, 4);
    p.setPen(QPen(kGreen.darker(120), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(wave);
  } else if (name == "ActionAutoScroll") {
    Arrow(p, 2, QRectF(3, 0, 10, 12), kBlue);
    Bar(p, QRectF(2, 13, 12, 2), kOutline);
  } else if (name == "ActionViewStayOnTop") {
    p.setPen(QPen(kOutline, 1.2));
    p.drawLine(QPointF(8, 8), QPointF(8, 15));
    p.setPen(QPen(kRed.darker(130), 0.8));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 5), 4, 4);
  } else if (name == "ActionViewSetting") {
    Gear(p);
  } else if (name == "ActionPrint") {
    Printer(p);
  } else if (name == "ActionPrintPreview") {
    Page(p, 1, 1, 10, 14);
    Magnifier(p, 10, 9, 3.2);
  } else if (name == "ActionPrintPreviewEnd") {
    Page(p, 1, 1, 10, 14);
    Cross(p, QRectF(8, 8, 6, 6), kRed);
  } else if (name == "ActionPreviewZoomUp" || name == "ActionPreviewZoomDown") {
    Magnifier(p);
    p.setPen(QPen(kOutline, 1.4));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (name == "ActionPreviewZoomUp")
      p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
  } else if (name == "ActionPrintSetting") {
    Printer(p);
    Gear(p, 11.5, 11.5, 4.5);
  } else {
    return false;
  }
  return true;
}

// A null image for a name that is not a command.
QImage Render(std::string_view name, int size) {
  // The painter is scaled by size/16 so that every shape uses the 16-unit coordinates: at size 32
  // one unit is two pixels. The image starts transparent so that only the drawn shapes cover it.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 16.0, size / 16.0);
  const bool known = Draw(p, name);
  // Painting is ended before the image is returned or dropped.
  p.end();
  return known ? image : QImage();
}

// The width of the edge round an icon of the size: one unit.
int EdgeReach(int size) {
  // size/16 is one design unit in pixels, never less than 1: 16 gives 1, 32 gives 2, 8 still gives
  // 1.
  return std::max(1, size / 16);
}

// Whether the shapes reach the picture's border, where an edge round them has no room.
bool TouchesBorder(const QImage& icon) {
  // Walks one index along all four borders at once, treating the image as square, as Render makes
  // it; a border pixel with alpha above 63 of 255 counts as covered.
  const int last = icon.width() - 1;
  for (int i = 0; i <= last; ++i) {
    for (const QPoint p : {QPoint(i, 0), QPoint(i, last), QPoint(0, i), QPoint(last, i)}) {
      if (qAlpha(icon.pixel(p)) > 63)
        return true;
    }
  }
  return false;
}

// The icon on an edge of the colour, one unit wide, round everything it covers: under a dark
// ground its dark outlines and deep colours stand on that edge, and what lies inside its
// shapes keeps the colours it has on a light ground. An icon that fills its square is drawn
// one unit smaller each way, to leave room for the edge.
QImage WithEdge(std::string_view name, int size, const QColor& colour) {
  // An icon that touches its border is redrawn at size minus two units and placed one unit in: at
  // 32 pixels reach is 2, so a 28-pixel picture sits at (2, 2). Sizes of four units or less keep
  // the full-size picture.
  const int reach = EdgeReach(size);
  QImage icon = Render(name, size);
  if (size > 4 * reach && TouchesBorder(icon)) {
    QImage inset(size, size, QImage::Format_ARGB32_Premultiplied);
    inset.fill(Qt::transparent);
    QPainter p(&inset);
    p.drawImage(reach, reach, Render(name, size - 2 * reach));
    p.end();
    icon = inset;
  }
  // Not filled first, because the loop below writes every pixel.
  QImage edged(size, size, QImage::Format_ARGB32_Premultiplied);
  // Each output pixel takes the largest alpha within reach pixels each way, clipped at the image
  // edges, so the halo spreads reach pixels past every covered pixel. Its colour is the edge
  // colour at that alpha, premultiplied to match the image format.
  for (int y = 0; y < size; ++y) {
    auto* out = reinterpret_cast<QRgb*>(edged.scanLine(y));
    for (int x = 0; x < size; ++x) {
      int alpha = 0;
      for (int v = std::max(0, y - reach); v <= std::min(size - 1, y + reach); ++v) {
        const auto* in = reinterpret_cast<const QRgb*>(icon.constScanLine(v));
        for (int u = std::max(0, x - reach); u <= std::min(size - 1, x + reach); ++u)
          alpha = std::max(alpha, qAlpha(in[u]));
      }
      // Doubled, so that the edge of a thin, half-covered stroke is solid too.
      alpha = std::min(255, 2 * alpha);
      out[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
    }
  }
  // The icon is drawn over the halo, so the halo shows only outside its shapes and through its
  // partly transparent pixels.
  QPainter p(&edged);
  p.drawImage(0, 0, icon);
  return edged;
}

// Draws a command's icon when it is shown, for the application's palette of that moment, so
// that a change of the desktop's theme reaches the icons too. The other modes (disabled,
// active, selected) come from the style, as for any icon made of pixmaps.
class CommandIconEngine final : public QIconEngine {
 public:
  explicit CommandIconEngine(std::string name) : FName(std::move(name)) {}

  // The copy keeps only the name; pixmaps are shared between copies through QPixmapCache by key.
  QIconEngine* clone() const override { return new CommandIconEngine(FName); }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // A 16-pixel rect on a ratio-2 device asks pixmap for 32 pixels, and setting the ratio on the
    // result draws it back into the 16-pixel rect; with no device the ratio is 1.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, shown);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
    // A non-square request uses the shorter side; a side of zero or less gives a null pixmap.
    const int side = std::min(size.width(), size.height());
    if (side <= 0)
      return {};
    const QPalette palette = QGuiApplication::palette();
    const bool dark = platform::IsDarkGround(palette);
    // The key holds the name, the side, the mode and the window and window-text colours, so a
    // palette change leads to new keys instead of a pixmap drawn for the old palette. State is not
    // part of the key, so on and off share one pixmap.
    const QString key = QStringLiteral("pelidrom-command-icon/%1/%2/%3/%4/%5")
                            .arg(QString::fromStdString(FName))
                            .arg(side)
                            .arg(static_cast<int>(mode))
                            .arg(palette.color(QPalette::Window).rgb())
                            .arg(palette.color(QPalette::WindowText).rgb());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
      return cached;
    // A dark ground gets the haloed picture edged in the window-text colour; a light one gets the
    // plain picture.
    QPixmap result = QPixmap::fromImage(
        dark ? WithEdge(FName, side, palette.color(QPalette::WindowText)) : Render(FName, side));
    // Normal mode uses the picture as drawn; the other modes go through the style's generator, and
    // a null result from it keeps the normal picture.
    if (mode != QIcon::Normal) {
      QStyleOption option;
      option.palette = palette;
      const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, result, &option);
      if (!generated.isNull())
        result = generated;
    }
    // The cached entry is the final, mode-adjusted pixmap, so a later hit is returned without
    // further work.
    QPixmapCache::insert(key, result);
    return result;
  }

  QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    // Always square, matching the side that pixmap draws for the same request.
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }

  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    // The listed sizes; pixmap still draws any other size on demand.
    return {QSize(16, 16), QSize(32, 32)};
  }

  QString key() const override { return QStringLiteral("CommandIconEngine"); }

 private:
  std::string FName;
};

}  // namespace

QIcon CommandIcon(std::string_view actionName) {
  // A one-pixel render tests whether Draw knows the name; only known names get an engine, and the
  // QIcon takes ownership of it.
  if (Render(actionName, 1).isNull())
    return {};
  return QIcon(new CommandIconEngine(std::string(actionName)));
}

}  // namespace uCommandIcons
