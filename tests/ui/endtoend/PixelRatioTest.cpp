// The built program on a desktop scaled to 200 % (QT_SCALE_FACTOR=2) beside the same program at
// 100 %: the line view draws its text at the screen's own pixels, not as a picture drawn at 1x
// and doubled, and lays its lines and cells out in the same logical pixels at both scales. At
// 150 % the lines a live capture brings tick by tick show as a full redraw shows them, and at
// 100, 200 and 300 % so do the lines scrolled into view one by one; the preview at its largest
// zoom keeps no more pictures than it shows, and under a small address space it shows the page
// or says that it cannot. Argument 1 is the built program, argument 2 the folder for the
// screenshots.
#include "EndToEnd.h"
#include "support/BoxSim.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace {

using endtoend::gArtefacts;
using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;

constexpr QRgb kSentCell = 0xC0FFC0;

// Runs of one colour along a line of pixels: where each starts and how long it is.
struct ColourRun {
  int Start = 0;
  int Length = 0;
  friend bool operator==(const ColourRun&, const ColourRun&) = default;
};

std::vector<ColourRun> Runs(const QImage& image, QPoint from, QPoint step, int count, QRgb colour) {
  std::vector<ColourRun> runs;
  bool inside = false;
  for (int i = 0; i < count; ++i) {
    const QPoint p = from + step * i;
    const bool hit = (image.pixel(p) & 0xFFFFFF) == colour;
    if (hit && !inside)
      runs.push_back({i, 0});
    if (hit)
      ++runs.back().Length;
    inside = hit;
  }
  return runs;
}

std::vector<ColourRun> Scaled(std::vector<ColourRun> runs, int ratio) {
  for (ColourRun& r : runs) {
    r.Start /= ratio;
    r.Length /= ratio;
  }
  return runs;
}

// What the window shows: the line view's cells or the preview's sheet, in device pixels of
// the screenshot.
struct ViewShot {
  QImage Image;
  QRect Cells;  // round every pixel of a sent cell, or of the white sheet
};

QRect Bounds(const QImage& image, QRgb colour) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == colour)
        bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// The preview's sheet as far as the window shows it: its black frame's longest line down, the
// left edge, and the line along from its top; empty when there is none.
QRect Sheet(const QImage& image) {
  const auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
  // Beyond the screen's edge the window shows all black.
  int width = 0;
  while (width < image.width() && !black(width, 0))
    ++width;
  QRect left;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < image.height();) {
      int end = y;
      while (end < image.height() && black(x, end))
        ++end;
      if (end - y > left.height())
        left = QRect(x, y, 1, end - y);
      y = end + 1;
    }
  }
  if (left.height() < 50)
    return {};
  int right = left.left();
  while (right + 1 < width && black(right + 1, left.top()))
    ++right;
  return QRect(left.topLeft(), QPoint(right, left.bottom()));
}

// Of the colour changes from one pixel to the next within the area, the share that lies inside
// a 2x2 block of device pixels: none in a picture drawn at 1x and doubled.
double ShareOfOddEdges(const ViewShot& shot) {
  int odd = 0;
  int all = 0;
  const QRect& r = shot.Cells;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left() + 1; x <= r.right(); ++x) {
      if (shot.Image.pixel(x, y) == shot.Image.pixel(x - 1, y))
        continue;
      ++all;
      odd += x % 2;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(odd) / all;
}

class PixelRatioTest : public endtoend::DesktopTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    // A hundred lines, more than a page holds: sixteen requests on SD and sixteen answers on RD.
    std::vector<std::uint32_t> words;
    for (std::uint32_t line = 0; line < 100; ++line) {
      for (std::uint32_t i = 0; i < 16; ++i)
        words.push_back(0x41 + (line + i) % 26);
      for (std::uint32_t i = 0; i < 16; ++i)
        words.push_back(0x00800000 | (0x61 + (line + i) % 26));
    }
    FCapture = Path("capture.pbin");
    WriteWords(FCapture, words);
  }

  // The desktop's scale, as the program is started.
  void BeforeStart(QProcess& process) override {
    QProcessEnvironment env = process.processEnvironment();
    env.insert("QT_SCALE_FACTOR", QString::number(FScale));
    process.setProcessEnvironment(env);
    if (FAddressSpace > 0) {
      const rlim_t limit = FAddressSpace;
      process.setChildProcessModifier([limit] {
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
      });
    }
  }

  // The processor time the running program has used, in clock ticks.
  [[nodiscard]] long CpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(FProcess.processId()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // After the name in parentheses: state and ten more fields, then user and system time.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 0; i < 11; ++i)
      fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return user + system;
  }

  // Waits until the program has done what it was asked: a second in which it used next to no
  // processor time. A program still rendering shows its last picture, which must not pass for
  // the new one, nor the screen before a message it is about to show.
  [[nodiscard]] bool WaitIdle() const {
    long before = CpuTicks();
    return WaitFor([&] {
      QThread::msleep(1000);
      const long now = CpuTicks();
      return std::exchange(before, now) + 2 >= now;
    });
  }

  // The resident memory of the running program in kilobytes.
  [[nodiscard]] long ResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(FProcess.processId()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmRSS:", 0) == 0)
        return std::stol(line.substr(6));
    }
    return 0;
  }

  // The program at the given scale in a window of the same logical size, once its lines show,
  // The program at the given scale with the capture, its window at `place` (logical pixels), the
  // shortcut keys after Exit=Ctrl+Q and more settings given; the window's id, or empty.
  std::string OpenCapture(double ratio, const QRect& place, const std::string& keys,
                          const std::string& settings = "") {
    std::ofstream(Path("pelidrom.ini"))
        << "[TfrmMain]\r\nPlaceFlags=0\r\nPlaceShowCmd=1\r\nPlaceNormalPos.Left=" << place.left()
        << "\r\nPlaceNormalPos.Top=" << place.top()
        << "\r\nPlaceNormalPos.Right=" << place.left() + place.width()
        << "\r\nPlaceNormalPos.Bottom=" << place.top() + place.height() << "\r\n"
        << settings;
    std::ofstream(Path("key.ini")) << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\n" << keys;
    FScale = ratio;
    Launch({QString::fromStdString(FCapture)});
    return HasFatalFailure() ? std::string() : FindWindow("capture\\.pbin");
  }

  // The program at the given scale in a window of the same logical size, once its lines show,
  // or then its print preview at the zoom given.
  void Show(double ratio, ViewShot& shot, bool preview = false, const char* zoom = "0.5") {
    // 500 x 400 logical pixels fit the 1280 x 1024 screen at 200 %, decorations included.
    const std::string window = OpenCapture(ratio, QRect(20, 20, 500, 400), "PrintPreview=F9\r\n",
                                           std::string("[Vars]\r\nPreviewZoom=") + zoom + "\r\n");
    ASSERT_FALSE(window.empty()) << "no window at " << ratio << "x";
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The lines come with a refresh tick; the view is drawn once its cells stay the same.
    QRect last;
    const bool drawn = WaitFor([&] {
      shot.Image =
          screen->grabWindow(std::stoul(window)).toImage().convertToFormat(QImage::Format_RGB32);
      shot.Cells = Bounds(shot.Image, kSentCell);
      const bool settled = !shot.Cells.isEmpty() && shot.Cells == last;
      last = shot.Cells;
      return settled;
    });
    if (drawn && preview) {
      Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
      Tool("xdotool", {"key", "--clearmodifiers", "F9"});
      // On paper there are no cell colours; the sheet shows once they are gone and it stays.
      WaitFor([&] {
        shot.Image =
            screen->grabWindow(std::stoul(window)).toImage().convertToFormat(QImage::Format_RGB32);
        shot.Cells = Bounds(shot.Image, 0xFFFFFF);
        const bool settled =
            Bounds(shot.Image, kSentCell).isEmpty() && !shot.Cells.isEmpty() && shot.Cells == last;
        last = shot.Cells;
        return settled;
      });
    }
    QDir().mkpath(QString::fromStdString(gArtefacts));
    const QString file = QString::fromStdString(gArtefacts) +
                         QString("/pelidrom-%1ratio-%2.png")
                             .arg(preview ? QString("preview-%1-").arg(zoom) : QString())
                             .arg(ratio);
    shot.Image.save(file);
    FResidentKb = ResidentKb();
    FPreviewFileBytes = QFileInfo(QString::fromStdString(Path("tmp.bmp"))).size();
    ASSERT_TRUE(drawn) << "the line view shows no cells at " << ratio << "x; see "
                       << file.toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit(window));
  }

  std::string FCapture;
  double FScale = 1;
  // The address space the program may use, in bytes; 0 for no bound.
  rlim_t FAddressSpace = 0;
  long FResidentKb = 0;
  qint64 FPreviewFileBytes = 0;
};

bool HasDefaultPrinter() {
  return Tool("lpstat", {"-d"}).find("destination:") != std::string::npos;
}

// The colour pixels of two screenshots that differ.
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return n;
}

TEST_F(PixelRatioTest, LineViewDrawsAtTheScreensPixelsInTheSameLogicalLayout) {
  ViewShot one;
  ViewShot two;
  ASSERT_NO_FATAL_FAILURE(Show(1, one));
  ASSERT_NO_FATAL_FAILURE(Show(2, two));

  // The whole window twice as large, the view's cells twice as far from its corner and as high.
  // At 200 % the window reaches beyond the screen's right edge, which shows nothing there.
  EXPECT_EQ(two.Image.size(), one.Image.size() * 2);
  EXPECT_EQ(two.Cells.topLeft(), one.Cells.topLeft() * 2);
  EXPECT_EQ(two.Cells.height(), one.Cells.height() * 2);

  // Down the first column of sent cells: one run a line, as many lines a page at both scales.
  const std::vector<ColourRun> rowsOne =
      Runs(one.Image, one.Cells.topLeft(), {0, 1}, one.Cells.height(), kSentCell);
  const std::vector<ColourRun> rowsTwo =
      Runs(two.Image, two.Cells.topLeft(), {0, 1}, two.Cells.height(), kSentCell);
  EXPECT_GE(rowsOne.size(), 3U);
  EXPECT_EQ(Scaled(rowsTwo, 2), rowsOne);
  // Along the top of the first line's sent cells: the same cells, as wide.
  std::vector<ColourRun> cellsOne =
      Runs(one.Image, one.Cells.topLeft(), {1, 0}, one.Cells.width(), kSentCell);
  std::vector<ColourRun> cellsTwo =
      Runs(two.Image, two.Cells.topLeft(), {1, 0}, two.Cells.width(), kSentCell);
  constexpr std::size_t kCellsOnScreen = 10;
  ASSERT_GE(cellsOne.size(), kCellsOnScreen);
  ASSERT_GE(cellsTwo.size(), kCellsOnScreen);
  cellsOne.resize(kCellsOnScreen);
  cellsTwo.resize(kCellsOnScreen);
  EXPECT_EQ(Scaled(cellsTwo, 2), cellsOne);

  // Text and frames at the screen's pixels: colour edges also within the 2x2 blocks, as many
  // as on the even pixels, give or take the glyphs' shapes.
  EXPECT_GT(ShareOfOddEdges(two), 0.3) << "the view at 200 % is a doubled picture";
}

TEST_F(PixelRatioTest, PreviewShowsTheSheetAtItsLogicalSizeInTheScreensPixels) {
  if (Tool("lpstat", {"-d"}).find("destination:") == std::string::npos)
    GTEST_SKIP() << "no default printer, no preview (scripts/test-printers sets one up)";
  // The default zoom, whose whole sheet shows, and the largest, whose sheet at 200 % is the
  // largest picture of all and runs on beyond the window and, at 200 %, the screen's right edge.
  struct Case {
    const char* Zoom;
    bool Whole;
  };
  for (const auto [zoom, whole] : {Case{"0.5", true}, Case{"2", false}}) {
    SCOPED_TRACE(std::string("zoom ") + zoom);
    ViewShot one;
    ViewShot two;
    ASSERT_NO_FATAL_FAILURE(Show(1, one, true, zoom));
    ASSERT_NO_FATAL_FAILURE(Show(2, two, true, zoom));
    const QRect sheetOne = Sheet(one.Image);
    const QRect sheetTwo = Sheet(two.Image);
    ASSERT_FALSE(sheetOne.isEmpty()) << "no sheet in the preview at 100 %";
    ASSERT_FALSE(sheetTwo.isEmpty()) << "no sheet in the preview at 200 %";
    // The sheet at the same logical place; what the window shows of it twice as large each way.
    EXPECT_EQ(sheetTwo.topLeft(), sheetOne.topLeft() * 2);
    if (whole) {
      EXPECT_LE(std::abs(sheetTwo.width() - 2 * sheetOne.width()), 2);
    }
    EXPECT_LE(std::abs(sheetTwo.height() - 2 * sheetOne.height()), 2);
    two.Cells = sheetTwo;
    // Its lines and texts at the screen's pixels, not the picture at 100 % doubled.
    EXPECT_GT(ShareOfOddEdges(two), 0.2) << "the preview at 200 % is a doubled picture";
  }
}

// A capture from the simulated box at 300 bit/s on a desktop at 150 %: its lines come over many
// refresh ticks, each drawing what came since the last. Stopped, the window shows what a full
// redraw of the same lines shows, pixel for pixel.
TEST_F(PixelRatioTest, LinesOfALiveCaptureAtOneAndAHalfShowAsAFullRedrawShowsThem) {
  // Five lines of sixteen words, requests and answers; some three seconds on the line.
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; i < 80; ++i)
    words.push_back((i / 8 % 2 == 0 ? 0 : 0x00800000) | (0x41 + i % 26));
  WriteWords(Path("live.pbin"), words);
  boxsim::Process box(boxsim::BuiltExecutable(), FBoxes.path().toStdString(), 0,
                      {"--traffic", "replay", "--file", Path("live.pbin")});
  std::ofstream(Path("pelidrom.ini"))
      << "[TfrmMain]\r\nPlaceFlags=0\r\nPlaceShowCmd=1\r\nPlaceNormalPos.Left=20\r\n"
         "PlaceNormalPos.Top=20\r\nPlaceNormalPos.Right=520\r\nPlaceNormalPos.Bottom=420\r\n"
      << "[Main]\r\nRefreshRate=100\r\n[Comm]\r\nBaudrate=300\r\n";
  std::ofstream(Path("key.ini")) << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nStart=F2\r\nStop=F3\r\n"
                                    "ViewHex=F4\r\n";
  FScale = 1.5;
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  const std::string window = FindWindow("Version");
  ASSERT_FALSE(window.empty()) << "no window; " << endtoend::KeepScreen("live-none");
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const auto shot = [&] {
    return screen->grabWindow(std::stoul(window)).toImage().convertToFormat(QImage::Format_RGB32);
  };
  // The picture once it stays the same for a second.
  const auto settled = [&] {
    QImage last = shot();
    WaitFor([&] {
      QThread::msleep(1000);
      const QImage now = shot();
      const bool same = now == last;
      last = now;
      return same;
    });
    return last;
  };
  const auto press = [&](const char* key) {
    Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
    Tool("xdotool", {"key", "--clearmodifiers", key});
  };
  press("F2");
  // The box sends its words, then only filler words.
  ASSERT_TRUE(WaitFor([&] { return Bounds(shot(), kSentCell).height() > 20; }))
      << "no lines came; " << endtoend::KeepScreen("live-capture");
  QThread::msleep(3500);
  press("F3");
  const QImage ticks = settled();
  // The same display format again: every line of the page is drawn anew at the next tick.
  press("F4");
  const QImage redrawn = settled();
  QDir().mkpath(QString::fromStdString(gArtefacts));
  ticks.save(QString::fromStdString(gArtefacts + "/pelidrom-live-ticks-1.5.png"));
  redrawn.save(QString::fromStdString(gArtefacts + "/pelidrom-live-redrawn-1.5.png"));
  EXPECT_GE(Bounds(ticks, kSentCell).height(), 4 * 45) << "fewer lines than the box sent";
  EXPECT_EQ(Differing(ticks, redrawn), 0) << "see pelidrom-live-*-1.5.png in " << gArtefacts;
  ASSERT_NO_FATAL_FAILURE(Exit(window));
}

// A capture scrolled a line at a time with the arrow keys, as fast as they come, up and back
// down, at 100 %, 200 % and 300 %: each step moves the picture and draws the line that came in,
// and the window then shows what a full redraw of the same lines shows, pixel for pixel.
TEST_F(PixelRatioTest, ACaptureScrolledLineByLineShowsAsAFullRedrawShowsIt) {
  for (const double ratio : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    // 400 x 300 logical pixels fit the 1280 x 1024 screen at 300 %, decorations included.
    const std::string window = OpenCapture(ratio, QRect(10, 10, 400, 300), "ViewHex=F4\r\n");
    ASSERT_FALSE(window.empty()) << "no window at " << ratio << "x";
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const auto shot = [&] {
      return screen->grabWindow(std::stoul(window)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(WaitFor([&] { return !Bounds(shot(), kSentCell).isEmpty(); }))
        << "no lines at " << ratio << "x";
    ASSERT_TRUE(WaitIdle());
    const QImage top = shot();
    const auto press = [&](const QStringList& keys) {
      Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
      Tool("xdotool", QStringList{"key", "--clearmodifiers", "--delay", "5"} + keys);
    };
    // The capture opens at its end.
    QStringList keys;
    for (int i = 0; i < 30; ++i)
      keys << "Up";
    for (int i = 0; i < 12; ++i)
      keys << "Down";
    press(keys);
    ASSERT_TRUE(WaitIdle());
    const QImage scrolled = shot();
    // The same display format again: every line of the page is drawn anew.
    press({"F4"});
    ASSERT_TRUE(WaitIdle());
    const QImage redrawn = shot();
    QDir().mkpath(QString::fromStdString(gArtefacts));
    const QString name = QString::fromStdString(gArtefacts) + "/pelidrom-scrolled-%1-%2.png";
    scrolled.save(name.arg("steps").arg(ratio));
    redrawn.save(name.arg("redrawn").arg(ratio));
    EXPECT_GT(Differing(top, scrolled), 0) << "the view did not scroll";
    EXPECT_EQ(Differing(scrolled, redrawn), 0)
        << "see pelidrom-scrolled-*-" << ratio << ".png in " << gArtefacts;
    ASSERT_NO_FATAL_FAILURE(Exit(window));
  }
}

// The preview at its largest zoom at 100 %, 200 % and 300 %: what the program holds beyond the
// line view is the picture rendered and the picture shown, no picture of another size besides.
TEST_F(PixelRatioTest, PreviewAtItsLargestZoomHoldsOnlyThePicturesItShows) {
  if (!HasDefaultPrinter())
    GTEST_SKIP() << "no default printer, no preview (scripts/test-printers sets one up)";
  if (!std::string(MONITOR_SANITIZE).empty())
    GTEST_SKIP() << "a sanitizer's own memory would be measured with the program's";
  std::vector<long> resident;
  std::vector<double> picture;
  for (const int ratio : {1, 2, 3}) {
    ViewShot shot;
    ASSERT_NO_FATAL_FAILURE(Show(ratio, shot, true, "2"));
    ASSERT_GT(FPreviewFileBytes, 0) << "no preview file at " << ratio << "x";
    resident.push_back(FResidentKb);
    // The file's pixels have three bytes, those in memory four.
    picture.push_back(static_cast<double>(FPreviewFileBytes) * 4 / 3 / 1024);
    RecordProperty("resident_kb_preview_200_at_" + std::to_string(ratio), FResidentKb);
    std::printf("preview at 200 %% on a screen of ratio %d: resident %ld MB, picture %.0f MB\n",
                ratio, FResidentKb / 1024, picture.back() / 1024);
  }
  // Two pictures grow with the ratio; a third would add almost as much again.
  EXPECT_LT(static_cast<double>(resident[2] - resident[0]), 2.5 * (picture[2] - picture[0]));
}

// Under a limit of 1.5 GB of address space, as on a small machine or in a container, at 300 %:
// each step of the zoom up to the largest shows the page or says it cannot, and the program ends
// normally afterwards.
TEST_F(PixelRatioTest, PreviewInASmallAddressSpaceShowsThePageOrSaysItCannot) {
  if (!HasDefaultPrinter())
    GTEST_SKIP() << "no default printer, no preview (scripts/test-printers sets one up)";
  if (!std::string(MONITOR_SANITIZE).empty())
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
  std::ofstream(Path("pelidrom.ini"))
      << "[TfrmMain]\r\nPlaceFlags=0\r\nPlaceShowCmd=1\r\nPlaceNormalPos.Left=20\r\n"
         "PlaceNormalPos.Top=20\r\nPlaceNormalPos.Right=420\r\nPlaceNormalPos.Bottom=320\r\n"
      << "[Vars]\r\nPreviewZoom=1.5\r\n";
  std::ofstream(Path("key.ini")) << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nPrintPreview=F9\r\n"
                                    "PreviewZoomUp=F10\r\n";
  FScale = 3;
  FAddressSpace = rlim_t{1500000} * 1024;
  ASSERT_NO_FATAL_FAILURE(Launch({QString::fromStdString(FCapture)}));
  const std::string window = FindWindow("capture\\.pbin");
  ASSERT_FALSE(window.empty()) << "no window under the limit; " << endtoend::KeepScreen("as-none");
  QScreen* screen = QGuiApplication::primaryScreen();
  int said = 0;
  int shown = 0;
  for (const char* key : {"F9", "F10", "F10"}) {
    SCOPED_TRACE(key);
    Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
    Tool("xdotool", {"key", "--clearmodifiers", key});
    // The page rendered and shown, or a box that says why not, once the program is done.
    ASSERT_TRUE(WaitIdle()) << "the program stays busy; " << endtoend::KeepScreen("as-busy");
    std::string box;
    const bool answered = WaitFor([&] {
      box = OtherWindow(window, 100);
      if (!box.empty())
        return true;
      const QImage now =
          screen->grabWindow(std::stoul(window)).toImage().convertToFormat(QImage::Format_RGB32);
      return Bounds(now, kSentCell).isEmpty() && !Bounds(now, 0xFFFFFF).isEmpty();
    });
    ASSERT_TRUE(answered) << "neither the page nor a message; " << endtoend::KeepScreen("as-wait");
    ASSERT_EQ(FProcess.state(), QProcess::Running) << "the program ended at " << key;
    if (box.empty()) {
      ++shown;
      continue;
    }
    ++said;
    endtoend::KeepScreen(std::string("as-message-") + std::to_string(said));
    Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(box)});
    Tool("xdotool", {"key", "--clearmodifiers", "Return"});
    ASSERT_TRUE(WaitFor([&] { return OtherWindow(window, 100).empty(); }))
        << "the message stays; " << endtoend::KeepScreen("as-message-stays");
  }
  RecordProperty("pages_shown", shown);
  RecordProperty("pages_refused", said);
  std::printf("under 1.5 GB at 300 %%: %d renderings shown, %d refused with a message\n", shown,
              said);
  ASSERT_NO_FATAL_FAILURE(Exit(window));
}

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
