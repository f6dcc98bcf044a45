#pragma once

#include <QImage>
#include <QRect>

#include <map>
#include <string>

namespace test_support {

// A region of an image as text, one line per row, each pixel as the letter its colour maps to
// ('?' for any other colour), so that an expected picture can be written out in a test.
[[nodiscard]] std::string ImageText(const QImage& image, const QRect& region,
                                    const std::map<QRgb, char>& letters);

// The number of pixels in the region whose colour is not the given one.
[[nodiscard]] int CountOtherThan(const QImage& image, const QRect& region, QRgb color);

}  // namespace test_support
