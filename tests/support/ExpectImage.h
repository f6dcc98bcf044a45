#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Compares an image with the expected picture Name (a PNG under tests/<folder>/data/). On a
// mismatch the actual image is written to the build folder beside the test, so that it can be
// looked at. With MONITOR_UPDATE_IMAGES=1 in the environment the expected picture is written
// instead, to be checked by eye before it is committed.
[[nodiscard]] ::testing::AssertionResult MatchesImage(const QImage& actual,
                                                      const std::string& folder,
                                                      const std::string& name);

}  // namespace test_support
