#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// The contrast of two colours as the web's accessibility guidelines (WCAG 2.x) reckon it, and
// how well the marks of a picture stand out from the ground they are drawn on. Header-only, for
// the window tests too.
namespace test_support {

// What a mark needs against its ground: the guidelines' ratio for graphics and large text.
constexpr double kLegibleContrast = 3.0;

inline double RelativeLuminance(QRgb colour) {
  const auto linear = [](int value) {
    const double s = value / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
         0.0722 * linear(qBlue(colour));
}

inline double ContrastRatio(QRgb a, QRgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline QRgb MostCommonColour(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect r = area & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x)
      ++counts[image.pixel(x, y) | 0xFF000000u];
  }
  QRgb best = 0;
  int most = -1;
  for (const auto& [colour, n] : counts) {
    if (n > most) {
      best = colour;
      most = n;
    }
  }
  return best;
}

// The marks of a picture on its ground. Ink: the pixels that differ visibly from the ground
// (1.5:1 or more); strong: the ink at the legible contrast; blended: the ink that no legible
// contour parts from the ground, reached from the area's border through pixels under the
// legible contrast. A mark that reads has little blended ink: a shape drawn only in colours
// close to the ground is blended all through.
struct InkOnGround {
  int Ink = 0;
  int Strong = 0;
  int Blended = 0;
  [[nodiscard]] double BlendedShare() const {
    return Ink == 0 ? 1.0 : static_cast<double>(Blended) / Ink;
  }
};

inline InkOnGround MeasureInk(const QImage& image, const QRect& area, QRgb ground) {
  const QRect r = area & image.rect();
  const int w = r.width();
  const int h = r.height();
  InkOnGround ink;
  if (w <= 0 || h <= 0)
    return ink;
  std::vector<double> contrast(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      contrast[y * w + x] = ContrastRatio(image.pixel(r.left() + x, r.top() + y), ground);
  }
  std::vector<char> reached(contrast.size(), 0);
  std::vector<int> todo;
  for (int x = 0; x < w; ++x) {
    todo.push_back(x);
    todo.push_back((h - 1) * w + x);
  }
  for (int y = 0; y < h; ++y) {
    todo.push_back(y * w);
    todo.push_back(y * w + w - 1);
  }
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    if (reached[i] != 0 || contrast[i] >= kLegibleContrast)
      continue;
    reached[i] = 1;
    const int x = i % w;
    const int y = i / w;
    if (x > 0)
      todo.push_back(i - 1);
    if (x + 1 < w)
      todo.push_back(i + 1);
    if (y > 0)
      todo.push_back(i - w);
    if (y + 1 < h)
      todo.push_back(i + w);
  }
  for (std::size_t i = 0; i < contrast.size(); ++i) {
    if (contrast[i] < 1.5)
      continue;
    ++ink.Ink;
    ink.Strong += contrast[i] >= kLegibleContrast ? 1 : 0;
    ink.Blended += reached[i];
  }
  return ink;
}

}  // namespace test_support
