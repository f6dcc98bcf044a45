/*
 * Turns a rectangle of an image into text, one line per row, or into a count of pixels. Both walk
 * the region inclusively, row by row from the top, and ignore alpha.
 */
#include "support/ImageText.h"

namespace test_support {

std::string ImageText(const QImage& image, const QRect& region,
                      const std::map<QRgb, char>& letters) {
  std::string text;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      // Forcing full alpha makes a pixel's transparency irrelevant, so only opaque colours can
      // match a key.
      const auto it = letters.find(image.pixel(x, y) | 0xFF000000u);
      text += it == letters.end() ? '?' : it->second;
    }
    text += '\n';
  }
  return text;
}

int CountOtherThan(const QImage& image, const QRect& region, QRgb color) {
  int count = 0;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      if ((image.pixel(x, y) | 0xFF000000u) != (color | 0xFF000000u))
        ++count;
    }
  }
  return count;
}

}  // namespace test_support
