/*
 * Compares a picture with its reference PNG under tests/<folder>/data, pixel by pixel with alpha
 * ignored; with MONITOR_UPDATE_IMAGES=1 it writes the picture as the new reference instead and
 * succeeds. On a mismatch it saves the picture as <name>.actual.png in the build folder and
 * reports either the two sizes or how many pixels differ.
 */
#include "support/ExpectImage.h"

#include <QImage>

namespace test_support {

::testing::AssertionResult MatchesImage(const QImage& actual, const std::string& folder,
                                        const std::string& name) {
  const QString expectedPath = QString::fromStdString(std::string(MONITOR_SOURCE_DIR) + "/tests/" +
                                                      folder + "/data/" + name + ".png");
  // Both pictures are converted to RGB32, so a difference of pixel format alone never counts.
  const QImage shown = actual.convertToFormat(QImage::Format_RGB32);
  if (qEnvironmentVariableIntValue("MONITOR_UPDATE_IMAGES") == 1) {
    if (!shown.save(expectedPath, "PNG"))
      return ::testing::AssertionFailure() << "cannot write " << expectedPath.toStdString();
    return ::testing::AssertionSuccess();
  }
  const QImage expected(expectedPath);
  if (expected.isNull())
    return ::testing::AssertionFailure() << "no expected picture " << expectedPath.toStdString();
  const QImage wanted = expected.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  if (wanted.size() == shown.size()) {
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        // The mask drops the alpha byte.
        if ((shown.pixel(x, y) & 0xFFFFFF) != (wanted.pixel(x, y) & 0xFFFFFF))
          ++differing;
      }
    }
    if (differing == 0)
      return ::testing::AssertionSuccess();
  }
  // Saved on any mismatch, a size mismatch included, so the picture can be inspected or copied
  // over the reference.
  const std::string actualPath = std::string(MONITOR_BINARY_DIR) + "/" + name + ".actual.png";
  shown.save(QString::fromStdString(actualPath), "PNG");
  auto failure = ::testing::AssertionFailure() << name << ": ";
  if (wanted.size() != shown.size()) {
    failure << "size " << shown.width() << "x" << shown.height() << ", expected " << wanted.width()
            << "x" << wanted.height();
  } else {
    failure << differing << " pixels differ";
  }
  return failure << "; the actual picture is " << actualPath;
}

}  // namespace test_support
