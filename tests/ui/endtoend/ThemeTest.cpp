// The built program under a light desktop theme and two dark ones, on a desktop with a window
// manager: a dark colour scheme of the desktop (read by the toolkit's own platform theme for
// that desktop) and GTK's Adwaita dark (the gtk3 platform theme). The line view and the ring
// view keep their light face in every theme, and every mark in them, in the tool bar's icons
// and in the about box's logo stands out from the ground it is drawn on at the contrast ratio
// of 3:1 at least. Argument 1 is the built program, argument 2 the folder for the screenshots.
#include "EndToEnd.h"
#include "support/BoxSim.h"
#include "support/Contrast.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using endtoend::gArtefacts;
using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;
using test_support::ContrastRatio;
using test_support::InkOnGround;
using test_support::kLegibleContrast;
using test_support::MeasureInk;
using test_support::MostCommonColour;

// The drawing surfaces' face, the same in every theme.
constexpr QRgb kClassicFace = 0xEFEFEF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGrey = 0x808080;
constexpr QRgb kSentCell = 0xC0FFC0;
constexpr QRgb kReceivedCell = 0xFFFFC0;
constexpr QRgb kIdleCell = 0xC0FFFF;
constexpr QRgb kErrorMark = 0xFF8080;

enum class Desktop { Plain, DarkColourScheme, AdwaitaDark };

struct Theme {
  const char* Name;
  Desktop Kind;
  bool Dark;
};

void PrintTo(const Theme& theme, std::ostream* os) {
  *os << theme.Name;
}

// A dark colour scheme as the desktop keeps it in the user's settings.
constexpr const char* kDarkColourScheme =
    "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
    "[Colors:Window]\nBackgroundNormal=35,38,41\nForegroundNormal=239,240,241\n"
    "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=239,240,241\n"
    "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=239,240,241\n";

QRgb Rgb(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}

QRect Bounds(const QImage& image, QRgb colour, const QRect& within) {
  QRect bounds;
  const QRect r = within & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (Rgb(image, x, y) == colour)
        bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// How often a pixel of the one colour lies next to one of the other within the area.
int Neighbours(const QImage& image, const QRect& area, QRgb a, QRgb b) {
  int n = 0;
  const QRect r = area & image.rect();
  for (int y = r.top(); y < r.bottom(); ++y) {
    for (int x = r.left(); x < r.right(); ++x) {
      const QRgb here = Rgb(image, x, y);
      for (const QRgb next : {Rgb(image, x + 1, y), Rgb(image, x, y + 1)})
        n += (here == a && next == b) || (here == b && next == a) ? 1 : 0;
    }
  }
  return n;
}

bool Dark(QRgb colour) {
  return QColor(colour).lightnessF() < 0.5;
}

std::string Hex(QRgb colour) {
  return QColor(colour).name().toStdString();
}

class ThemeTest : public endtoend::DesktopTest, public ::testing::WithParamInterface<Theme> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    if (GetParam().Kind == Desktop::AdwaitaDark &&
        !QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       "/platformthemes/libqgtk3.so"))
      GTEST_SKIP() << "no gtk3 platform theme: scripts/install-deps installs it";
    std::ofstream(Path("key.ini")) << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nFind=F6\r\nAbout=F5\r\n"
                                      "Ring=F4\r\nStart=F3\r\nStop=F2\r\n";
    // 700 x 400 pixels: the main tool bar whole, and room below the lines.
    FIni =
        "[TfrmMain]\r\nPlaceFlags=0\r\nPlaceShowCmd=1\r\nPlaceNormalPos.Left=20\r\n"
        "PlaceNormalPos.Top=20\r\nPlaceNormalPos.Right=720\r\nPlaceNormalPos.Bottom=420\r\n";
  }

  void BeforeStart(QProcess& process) override {
    QProcessEnvironment env = process.processEnvironment();
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME",
                             "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
      env.remove(name);
    switch (GetParam().Kind) {
      case Desktop::Plain:
        break;
      case Desktop::DarkColourScheme: {
        const QString config = FHome.filePath("config");
        QDir().mkpath(config);
        std::ofstream((config + "/kdeglobals").toStdString()) << kDarkColourScheme;
        env.insert("XDG_CURRENT_DESKTOP", "KDE");
        env.insert("KDE_SESSION_VERSION", "5");
        break;
      }
      case Desktop::AdwaitaDark:
        env.insert("QT_QPA_PLATFORMTHEME", "gtk3");
        env.insert("GTK_THEME", "Adwaita:dark");
        // As for the file dialogs' theme test: the theme's libraries have no frame pointers.
        env.insert("LSAN_OPTIONS", "suppressions=" MONITOR_SOURCE_DIR
                                   "/tests/ui/endtoend/lsan.supp:fast_unwind_on_malloc=0");
        break;
    }
    process.setProcessEnvironment(env);
  }

  // The program started with the settings, its main window found by its title.
  std::string Start(const std::string& settings, const QStringList& args, const char* title) {
    std::ofstream(Path("pelidrom.ini")) << FIni << settings;
    Launch(args);
    const std::string window = FindWindow(title);
    if (!window.empty())
      Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
    return window;
  }

  static QImage Shot(const std::string& window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(std::stoul(window))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // Keeps the picture as pelidrom-theme-<theme>-<what>.png and tells where it lies.
  std::string Keep(const QImage& image, const std::string& what) const {
    QDir().mkpath(QString::fromStdString(gArtefacts));
    const std::string file =
        gArtefacts + "/pelidrom-theme-" + GetParam().Name + "-" + what + ".png";
    image.save(QString::fromStdString(file));
    return "see " + file;
  }

  // The window's own ground, the menu bar's, is of the theme asked for.
  void ExpectTheThemesGround(const QImage& shot) const {
    const QRgb ground = MostCommonColour(shot, QRect(0, 0, shot.width(), 4));
    EXPECT_EQ(Dark(ground), GetParam().Dark) << "the window's ground " << Hex(ground);
  }

  std::string FIni;
};

// The line view with every kind of cell: data both ways with the signal rows high and low,
// idle gaps, both time stamps, errors; a search hit framed.
TEST_P(ThemeTest, TheLineViewsMarksReadOnTheirGrounds) {
  std::vector<std::uint32_t> words;
  for (int line = 0; line < 2; ++line) {
    words.push_back(0x04000000 | 17 << 18 | 9 << 12 | 30 << 6 | 5);  // second stamp
    for (std::uint32_t b = 0x41; b < 0x45; ++b)
      words.push_back(b | 0x0500);       // sent, RS and DR on
    words.push_back(0x01000000 | 1500);  // idle gap
    for (std::uint32_t b = 0x61; b < 0x65; ++b)
      words.push_back(0x00800000 | b | 0x0A00);  // received, CS and ER on
    words.push_back(0x00880062);                 // received with a parity error
    words.push_back(0x00300043);                 // sent, framing error and overrun
    words.push_back(0x03000000 | 12 << 18 | 17 << 12 | 9 << 6 | 31);  // minute stamp
  }
  WriteWords(Path("capture.pbin"), words);
  const std::string window =
      Start("[Vars]\r\nVisibleIdle=1\r\nVisibleTime=1\r\nVisibleLineState=1\r\n",
            {QString::fromStdString(Path("capture.pbin"))}, "capture\\.pbin");
  ASSERT_FALSE(window.empty()) << "no main window; " << endtoend::KeepScreen("theme");
  QImage shot;
  QRect last;
  const bool drawn = WaitFor([&] {
    shot = Shot(window);
    const QRect cells = Bounds(shot, kSentCell, shot.rect());
    const bool settled = !cells.isEmpty() && cells == last;
    last = cells;
    return settled;
  });
  ASSERT_TRUE(drawn) << "no lines shown; " << Keep(shot, "lineview");
  ExpectTheThemesGround(shot);

  // A search for the sent byte 41 frames its first cell.
  Tool("xdotool", {"key", "--clearmodifiers", "F6"});
  ASSERT_FALSE(OtherWindow(window, endtoend::kWaitMs, true).empty()) << "no find dialog";
  Tool("xdotool", {"type", "--delay", "20", "41"});
  Tool("xdotool", {"key", "Return"});
  const bool framed = WaitFor([&] {
    shot = Shot(window);
    return !Bounds(shot, kRed, shot.rect()).isEmpty();
  });
  const std::string kept = Keep(shot, "lineview");
  ASSERT_TRUE(framed) << "no search hit framed; " << kept;

  // The view from the first header's corner, down to some ground below the last line.
  QRect view;
  for (const QRgb cell : {kGrey, kSentCell, kReceivedCell, kIdleCell, kWhite, kErrorMark})
    view |= Bounds(shot, cell, QRect(0, 30, shot.width() - 30, shot.height() - 60));
  ASSERT_GT(view.width(), 300) << kept;
  const QRect below(view.left(), view.bottom() + 6, 200, 20);
  const QRgb ground = MostCommonColour(shot, below);
  EXPECT_EQ(ground, kClassicFace | 0xFF000000u) << "the line view's ground " << Hex(ground);
  view.setBottom(below.bottom());

  struct Mark {
    const char* What;
    QRgb Colour;
    QRgb On;
    bool Adjacent;  // drawn right against that ground
  };
  const QRgb face = ground & 0xFFFFFF;
  const Mark marks[] = {
      {"texts and frames of the sent bytes", kBlack, kSentCell, true},
      {"texts and frames of the received bytes", kBlack, kReceivedCell, true},
      {"texts and frames of the idle gaps", kBlack, kIdleCell, true},
      {"texts and frames of the time stamps", kBlack, kWhite, true},
      {"error marks", kBlack, kErrorMark, true},
      {"line numbers and row names", kBlack, kGrey, true},
      {"frames and the signal rows' low lines", kBlack, face, true},
      {"the signal rows' high bars", kGrey, face, false},
      {"the search hit's frame", kRed, kSentCell, true},
  };
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.What);
    if (m.Adjacent) {
      EXPECT_GT(Neighbours(shot, view, m.Colour, m.On), 0) << kept;
    } else {
      EXPECT_FALSE(Bounds(shot, m.Colour, view).isEmpty()) << kept;
    }
    EXPECT_GE(ContrastRatio(m.Colour, m.On), kLegibleContrast)
        << Hex(m.Colour) << " on " << Hex(m.On);
  }
  Exit(window);
}

// Every icon of the main tool bar, the disabled Stop among them, against its button's ground.
TEST_P(ThemeTest, TheToolBarsIconsReadOnTheirGround) {
  const std::string window = Start("", {}, "Pelidrom");
  ASSERT_FALSE(window.empty()) << "no main window; " << endtoend::KeepScreen("theme");
  // The empty line view shows its face once the window is drawn.
  QImage shot;
  ASSERT_TRUE(WaitFor([&] {
    shot = Shot(window);
    return Rgb(shot, shot.width() / 2, shot.height() / 2) == kClassicFace;
  })) << Keep(shot, "toolbar");
  const std::string kept = Keep(shot, "toolbar");
  ExpectTheThemesGround(shot);

  // The tool bar lies between the menu bar and the view: the rows above the view's face.
  int viewTop = shot.height() / 2;
  while (viewTop > 0 && Rgb(shot, shot.width() / 2, viewTop - 1) == kClassicFace)
    --viewTop;
  const QRect band(0, viewTop - 29, shot.width() - 1, 29);
  const QRgb barGround = MostCommonColour(shot, band);
  // The columns that hold something besides the bar's ground in the band's middle rows.
  const QRect middle(band.left(), band.center().y() - 7, band.width(), 15);
  std::vector<QRect> icons;
  int start = -1;
  for (int x = middle.left(); x <= middle.right() + 1; ++x) {
    bool ink = false;
    for (int y = middle.top(); x <= middle.right() && y <= middle.bottom(); ++y)
      ink = ink || ContrastRatio(shot.pixel(x, y), barGround) >= 1.5;
    if (ink && start < 0)
      start = x;
    if (!ink && start >= 0) {
      // Handles and separators are a few pixels wide.
      if (x - start >= 10)
        icons.emplace_back(QPoint((start + x - 1) / 2 - 7, band.center().y() - 7), QSize(16, 16));
      start = -1;
    }
  }
  EXPECT_GE(icons.size(), 24U) << "tool bar icons found; " << kept;
  for (const QRect& icon : icons) {
    const QRect area = icon.adjusted(-2, -2, 2, 2);
    // The button's own ground round the icon: the bar's, or a checked button's.
    const QRgb ground = MostCommonColour(shot, QRect(area.topLeft(), QSize(area.width(), 2)));
    const InkOnGround ink = MeasureInk(shot, area, ground);
    SCOPED_TRACE("icon at x " + std::to_string(icon.left()) + " on " + Hex(ground));
    // A light ground shows the icons as they have always been, the disabled ones greyed
    // towards it.
    if (GetParam().Dark) {
      EXPECT_GE(ink.Strong, 16) << kept;
      EXPECT_LE(ink.BlendedShare(), 0.3) << ink.Blended << " of " << ink.Ink << "; " << kept;
    }
  }
  Exit(window);
}

// The ring view's white rows with the bytes a box sends, beside the same face as the line view.
TEST_P(ThemeTest, TheRingViewReadsBesideTheLineViewsFace) {
  std::vector<std::uint32_t> words;
  for (int k = 0; k < 400; ++k) {
    for (const char c : std::string("Ring 0123456789 "))
      words.push_back(static_cast<std::uint32_t>(c));
  }
  WriteWords(Path("sent.pbin"), words);
  boxsim::Process box(boxsim::BuiltExecutable(), FBoxes.path().toStdString(), 0,
                      {"--traffic", "replay", "--file", Path("sent.pbin")});
  const std::string window = Start("[Vars]\r\nRingCol=16\r\nRingRow=6\r\n", {}, "Pelidrom");
  ASSERT_FALSE(window.empty()) << "no main window; " << endtoend::KeepScreen("theme");
  Tool("xdotool", {"key", "--clearmodifiers", "F4"});
  Tool("xdotool", {"key", "--clearmodifiers", "F3"});
  QImage shot;
  QRect rows;
  const bool shown = WaitFor([&] {
    shot = Shot(window);
    rows = Bounds(shot, kWhite, QRect(0, 30, shot.width(), shot.height() - 60));
    // The current row's band may be empty at the moment; the rows before it are not.
    return rows.width() > 100 && Neighbours(shot, rows, kBlack, kWhite) > 100 &&
           !Bounds(shot, kSentCell, rows).isEmpty();
  });
  Tool("xdotool", {"key", "--clearmodifiers", "F2"});
  const std::string kept = Keep(shot, "ring");
  ASSERT_TRUE(shown) << "no bytes in the ring view; " << kept;
  ExpectTheThemesGround(shot);
  const QRgb beside = MostCommonColour(shot, QRect(rows.right() + 4, rows.top(), 40, 40));
  EXPECT_EQ(beside, kClassicFace | 0xFF000000u)
      << "beside the ring " << Hex(beside) << "; " << kept;
  // Its texts on the rows and on the current row's band.
  for (const QRgb on : {kWhite, kSentCell})
    EXPECT_GE(ContrastRatio(kBlack, on), kLegibleContrast) << Hex(on);
  Exit(window);
}

// The about box's logo against the dialog's ground.
TEST_P(ThemeTest, TheAboutBoxsLogoReadsOnItsGround) {
  const std::string window = Start("", {}, "Pelidrom");
  ASSERT_FALSE(window.empty()) << "no main window; " << endtoend::KeepScreen("theme");
  Tool("xdotool", {"key", "--clearmodifiers", "F5"});
  const std::string about = OtherWindow(window, endtoend::kWaitMs);
  ASSERT_FALSE(about.empty()) << "no about box; " << endtoend::KeepScreen("theme-about");
  QImage shot;
  QRect logo;
  InkOnGround ink;
  QRgb ground = 0;
  // The logo: the topmost ink in the dialog's middle, below its frame's top edge.
  const bool measured = WaitFor([&] {
    shot = Shot(about);
    ground = MostCommonColour(shot, shot.rect());
    const int cx = shot.width() / 2;
    int top = -1;
    for (int y = 14; y < shot.height() / 2 && top < 0; ++y) {
      for (int x = cx - 70; x <= cx + 70 && top < 0; ++x)
        top = ContrastRatio(shot.pixel(x, y), ground) >= 1.5 ? y : -1;
    }
    if (top < 0)
      return false;
    logo = QRect(cx - 80, top - 2, 160, 28);
    ink = MeasureInk(shot, logo, ground);
    return ink.Ink > 300;
  });
  const std::string kept = Keep(shot, "about");
  ASSERT_TRUE(measured) << "no logo found; " << kept;
  EXPECT_EQ(Dark(ground), GetParam().Dark) << "the dialog's ground " << Hex(ground);
  EXPECT_GE(ink.Strong, 300) << kept;
  EXPECT_LE(ink.BlendedShare(), 0.3) << ink.Blended << " of " << ink.Ink << "; " << kept;
  Tool("xdotool", {"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 1; })) << "the about box stayed";
  Exit(window);
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeTest,
    ::testing::Values(Theme{"Light", Desktop::Plain, false},
                      Theme{"DarkColourScheme", Desktop::DarkColourScheme, true},
                      Theme{"AdwaitaDark", Desktop::AdwaitaDark, true}),
    [](const ::testing::TestParamInfo<Theme>& info) { return std::string(info.param.Name); });

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
