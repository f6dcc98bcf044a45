/*
 * Tests FitOnScreen, which takes the screens' available areas (the primary first), a client
 * top-left and extent, the frame margins and a minimum size, and returns the client rectangle as
 * Left, Top, Right, Bottom. A client whose framed rectangle already lies inside an area comes back
 * unchanged. Any other moves onto the area it overlaps most, or onto the primary when it overlaps
 * none or two equally. It shrinks to fit that area with its frame, but never below the minimum.
 * With no areas the rectangle is kept and its far edges are clamped to the 32-bit range.
 */
#include "platform/window/ScreenFit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace platform {

// Failure messages name the rectangles.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}

}  // namespace platform

namespace {

using platform::FitOnScreen;
using platform::FrameMargins;
using platform::Point;
using platform::Rect;
using platform::Size;

// Coordinates at the ends of the 32-bit range check that adding an extent or a margin does not
// wrap: at kMax32 - 10 a 700 extent would overflow, and the no-screen case expects Right clamped
// to kMax32.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// A window manager's frame: thin borders, a title bar above, a grip below.
constexpr FrameMargins kFrame{1, 22, 1, 5};
// The minimum wins over a too-small area: on the 150 by 80 screen below, the client becomes 200 by
// 100 at the frame's top-left, (1, 22)-(201, 122).
constexpr Size kMinimum{200, 100};

// The available areas, the primary screen's first.
const std::vector<Rect> kOneScreen{{0, 0, 1024, 768}};
// A wide primary screen and a smaller, taller one to its right.
const std::vector<Rect> kSideBySide{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
// A small primary screen and a larger one above it, shifted to the left.
const std::vector<Rect> kStacked{{0, 0, 1024, 768}, {-200, -1080, 1720, 0}};
// One screen whose panel at the top takes 28 pixels.
const std::vector<Rect> kPanel{{0, 28, 1024, 768}};

// Frame and Minimum default to the shared values; the no-frame case passes zero margins, so its
// client may touch the area's edges.
struct FitCase {
  const char* Name;
  const std::vector<Rect>* Areas;
  Point TopLeft;
  Size Extent;
  Rect Expected;
  FrameMargins Frame = kFrame;
  Size Minimum = kMinimum;
};

TEST(ScreenFit, AWindowOnAScreenKeepsItsRectangleAnyOtherIsMovedOntoOneWithItsFrame) {
  const std::vector<Rect> tiny{{0, 0, 150, 80}};
  const std::vector<Rect> halves{{0, 0, 1000, 800}, {1000, 0, 2000, 800}};
  const std::vector<Rect> none;
  // Worked example, across the right edge: the client's right limit is 1024 - 1 = 1023, so an
  // 800-wide client at 900 moves left to 1023 - 800 = 223 and keeps its top of 100, which already
  // leaves 22 for the title bar.
  const FitCase cases[] = {
      // One screen.
      {"inside", &kOneScreen, {100, 100}, {800, 445}, {100, 100, 900, 545}},
      {"frame on the screen's edges", &kOneScreen, {1, 22}, {1022, 741}, {1, 22, 1023, 763}},
      {"frame one pixel over the right edge",
       &kOneScreen,
       {2, 22},
       {1022, 741},
       {1, 22, 1023, 763}},
      {"client on the screen, title bar above it",
       &kOneScreen,
       {0, 0},
       {700, 400},
       {1, 22, 701, 422}},
      {"above the screen", &kOneScreen, {100, -400}, {800, 445}, {100, 22, 900, 467}},
      {"across the right edge", &kOneScreen, {900, 100}, {800, 445}, {223, 100, 1023, 545}},
      {"on a missing screen to the right, taller than this one",
       &kOneScreen,
       {1801, 100},
       {700, 900},
       {323, 22, 1023, 763}},
      {"larger than the screen", &kOneScreen, {0, 0}, {100000, 100000}, {1, 22, 1023, 763}},
      {"left of the screen", &kOneScreen, {-3000, 10}, {700, 490}, {1, 22, 701, 512}},
      {"at the smallest coordinates", &kOneScreen, {kMin32, kMin32}, {700, 400}, {1, 22, 701, 422}},
      {"at the largest coordinates",
       &kOneScreen,
       {kMax32 - 10, kMax32 - 10},
       {700, 400},
       {323, 363, 1023, 763}},
      {"no frame, off the screen",
       &kOneScreen,
       {50000, 50000},
       {700, 400},
       {324, 368, 1024, 768},
       {}},
      {"a screen below the minimum size", &tiny, {300, 300}, {700, 400}, {1, 22, 201, 122}},
      {"no screen at all", &none, {kMax32 - 10, 5}, {700, 400}, {kMax32 - 10, 5, kMax32, 405}},
      // Side by side.
      {"inside the second screen", &kSideBySide, {2000, 100}, {800, 600}, {2000, 100, 2800, 700}},
      {"across the divide, mostly on the second",
       &kSideBySide,
       {1800, 100},
       {800, 600},
       {1921, 100, 2721, 700}},
      {"across the divide, mostly on the first",
       &kSideBySide,
       {1500, 100},
       {800, 600},
       {1119, 100, 1919, 700}},
      {"taller than the second screen, which it is on",
       &kSideBySide,
       {2000, 0},
       {800, 1050},
       {2000, 22, 2800, 1019}},
      {"on a missing third screen", &kSideBySide, {3300, 100}, {800, 600}, {1119, 100, 1919, 700}},
      {"halves alike: the primary screen", &halves, {501, 100}, {998, 400}, {1, 100, 999, 500}},
      // One above the other.
      {"inside the upper screen", &kStacked, {100, -900}, {800, 600}, {100, -900, 900, -300}},
      {"across the divide, mostly on the upper",
       &kStacked,
       {100, -300},
       {800, 600},
       {100, -605, 900, -5}},
      {"across the divide, mostly on the lower",
       &kStacked,
       {100, -100},
       {800, 600},
       {100, 22, 900, 622}},
      {"left of the lower screen, under the upper",
       &kStacked,
       {-150, 100},
       {800, 400},
       {1, 100, 801, 500}},
      // A panel.
      {"frame on the panel", &kPanel, {100, 30}, {800, 445}, {100, 50, 900, 495}},
      {"frame between the panel and the bottom", &kPanel, {1, 50}, {1022, 713}, {1, 50, 1023, 763}},
      {"larger than the area the panel leaves", &kPanel, {0, 0}, {1024, 768}, {1, 50, 1023, 763}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FitOnScreen(*c.Areas, c.TopLeft, c.Extent, c.Frame, c.Minimum), c.Expected);
  }
}

}  // namespace
