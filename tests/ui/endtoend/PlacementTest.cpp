// The main window's saved placement on a desktop with a window manager (openbox) whose one
// screen, 1024 x 768, is smaller than the screens the placements were saved on: the window
// comes up with its whole frame on the screen, moved only as far as it must be, and a
// placement that fits is kept to the pixel. What Exit writes is where the window then is.
// Argument 1 is the built program, argument 2 the folder for the screenshots.
#include "EndToEnd.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using endtoend::FrameExtents;
using endtoend::FrameRectangle;
using endtoend::ReadAll;
using endtoend::Rectangle;
using endtoend::Text;
using endtoend::Tool;
using endtoend::WaitFor;

constexpr int kSettleMs = 10000;

struct PlacementCase {
  const char* Name;
  const char* Keys;  // the section's lines
  // The client rectangle expected on a screen of that size, given the frame's widths.
  std::function<QRect(const QRect& screen, const QMargins& frame)> Expected;
};

const PlacementCase kCases[] = {
    {"RightHalfOfALargerScreen",
     "PlaceShowCmd=1\r\nPlaceNormalPos.Left=1801\r\nPlaceNormalPos.Top=100\r\n"
     "PlaceNormalPos.Right=2501\r\nPlaceNormalPos.Bottom=1000\r\n",
     [](const QRect& screen, const QMargins& f) {
       // Against the right edge and as high as the screen allows.
       return QRect(screen.right() + 1 - f.right() - 700, screen.top() + f.top(), 700,
                    screen.height() - f.top() - f.bottom());
     }},
    {"OnAScreenAbove",
     "PlaceShowCmd=1\r\nPlaceNormalPos.Left=100\r\nPlaceNormalPos.Top=-400\r\n"
     "PlaceNormalPos.Right=900\r\nPlaceNormalPos.Bottom=45\r\n",
     [](const QRect& screen, const QMargins& f) {
       return QRect(100, screen.top() + f.top(), 800, 445);
     }},
    {"AcrossTheRightEdge",
     "PlaceShowCmd=1\r\nPlaceNormalPos.Left=900\r\nPlaceNormalPos.Top=100\r\n"
     "PlaceNormalPos.Right=1700\r\nPlaceNormalPos.Bottom=545\r\n",
     [](const QRect& screen, const QMargins& f) {
       return QRect(screen.right() + 1 - f.right() - 800, 100, 800, 445);
     }},
    {"FarLargerThanTheScreen", "PlaceNormalPos.Right=100000\r\nPlaceNormalPos.Bottom=100000\r\n",
     [](const QRect& screen, const QMargins& f) { return screen.marginsRemoved(f); }},
    {"FitsTheScreen",
     "PlaceShowCmd=1\r\nPlaceNormalPos.Left=100\r\nPlaceNormalPos.Top=100\r\n"
     "PlaceNormalPos.Right=900\r\nPlaceNormalPos.Bottom=545\r\n",
     [](const QRect&, const QMargins&) { return QRect(100, 100, 800, 445); }},
};

class PlacementTest : public endtoend::DesktopTest {
 protected:
  void WriteSection(const char* keys) {
    std::ofstream(Path("pelidrom.ini")) << "[TfrmMain]\r\n" << keys;
  }

  // The window's client rectangle once it stays where the placement puts it, that is, where
  // the case expects it; else where it is at the bound.
  [[nodiscard]] static QRect Settled(const std::string& window, const PlacementCase& c) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect expected;
    WaitFor(
        [&] {
          const QMargins frame = FrameExtents(window);
          expected = c.Expected(screen, frame);
          return !frame.isNull() && Rectangle(window) == expected;
        },
        kSettleMs);
    return Rectangle(window);
  }

  [[nodiscard]] static std::string Keep(const std::string& name) {
    return endtoend::KeepScreen("placement-" + name);
  }

  // The normal rectangle as the settings file holds it.
  [[nodiscard]] QRect Saved() const {
    const std::string ini = ReadAll(Path("pelidrom.ini"));
    const auto value = [&](const std::string& key) {
      const std::size_t at = ini.find(key + "=");
      return at == std::string::npos ? -99999 : std::stoi(ini.substr(at + key.size() + 1));
    };
    const int left = value("PlaceNormalPos.Left");
    const int top = value("PlaceNormalPos.Top");
    return {QPoint(left, top),
            QPoint(value("PlaceNormalPos.Right") - 1, value("PlaceNormalPos.Bottom") - 1)};
  }
};

class SavedPlacementTest : public PlacementTest,
                           public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SavedPlacementTest, TheWholeFrameIsOnTheScreenAndExitWritesWhereTheWindowIs) {
  const PlacementCase& c = GetParam();
  WriteSection(c.Keys);
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  const std::string window = FindWindow("Version");
  ASSERT_FALSE(window.empty()) << "no main window; " << Keep(c.Name);

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(Text(screen), "1024x768+0+0");
  const QRect client = Settled(window, c);
  const QMargins frame = FrameExtents(window);
  const std::string shot = Keep(c.Name);
  EXPECT_GT(frame.top(), 0) << "no title bar; " << shot;
  EXPECT_EQ(Text(client), Text(c.Expected(screen, frame))) << shot;
  EXPECT_TRUE(screen.contains(FrameRectangle(window)))
      << Text(FrameRectangle(window)) << " is not on the screen; " << shot;

  ASSERT_NO_FATAL_FAILURE(Exit(window));
  EXPECT_EQ(Text(Saved()), Text(client)) << ReadAll(Path("pelidrom.ini"));
}

INSTANTIATE_TEST_SUITE_P(SavedElsewhere, SavedPlacementTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.Name);
                         });

// Started maximised, the window is maximised on the screen; leaving that state gives the
// rectangle moved onto the screen, and Exit writes that one.
TEST_F(PlacementTest, AMaximisedWindowRestoresToTheMovedRectangle) {
  const PlacementCase& moved = kCases[0];
  WriteSection(
      "PlaceShowCmd=3\r\nPlaceNormalPos.Left=1801\r\nPlaceNormalPos.Top=100\r\n"
      "PlaceNormalPos.Right=2501\r\nPlaceNormalPos.Bottom=1000\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  const std::string window = FindWindow("Version");
  ASSERT_FALSE(window.empty()) << "no main window; " << Keep("maximised");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const auto maximised = [&] {
    return Tool("xprop", {"-id", QString::fromStdString(window), "_NET_WM_STATE"})
               .find("MAXIMIZED_HORZ") != std::string::npos;
  };
  ASSERT_TRUE(WaitFor(maximised)) << "not maximised; " << Keep("maximised");
  EXPECT_TRUE(WaitFor([&] { return FrameRectangle(window) == screen; }, kSettleMs))
      << Text(FrameRectangle(window)) << "; " << Keep("maximised");

  // The title bar, double-clicked, gives the window its normal rectangle, as the window
  // manager does.
  const QRect frame = FrameRectangle(window);
  Tool("xdotool", {"mousemove", QString::number(frame.center().x()),
                   QString::number(frame.top() + FrameExtents(window).top() / 2)});
  Tool("xdotool", {"click", "--repeat", "2", "1"});
  ASSERT_TRUE(WaitFor([&] { return !maximised(); }, kSettleMs))
      << "still maximised; " << Keep("unmaximising");
  const QRect client = Settled(window, moved);
  const std::string shot = Keep("unmaximised");
  EXPECT_EQ(Text(client), Text(moved.Expected(screen, FrameExtents(window)))) << shot;
  EXPECT_TRUE(screen.contains(FrameRectangle(window)))
      << Text(FrameRectangle(window)) << " is not on the screen; " << shot;

  ASSERT_NO_FATAL_FAILURE(Exit(window));
  const std::string ini = ReadAll(Path("pelidrom.ini"));
  EXPECT_NE(ini.find("PlaceShowCmd=1\r\n"), std::string::npos) << ini;
  EXPECT_EQ(Text(Saved()), Text(client)) << ini;
}

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
