#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Runs one test of this test program again in a copy of it whose offscreen window system has
// the screens given (the offscreen platform's JSON list of screens), for a case that needs
// more than the one screen it has by default; it succeeds when the test passed there, not
// skipped.
[[nodiscard]] ::testing::AssertionResult PassesOnScreens(const std::string& screens,
                                                         const std::string& test);

}  // namespace test_support
