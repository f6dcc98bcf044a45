// The line view and the print preview on screens of device pixel ratio 1, 1.5 and 2, side by
// side in one run: three offscreen screens of 1920 x 1080 logical pixels, a paint box of that
// size on each; the argument "scale" is the ratio in percent. The line view (font size 12, 16 cells
// a line, Hex view) in a full redraw, in a scroll by one line with the redraw of the uncovered
// line (alternately down and up, and a long way one way), and in the redraw of one changed line,
// each with the paint event that copies the changed part to the widget. The preview of a page of
// 1000 lines (print font size 30) on a 600-dpi A4 PDF printer at zoom 0.5 and 2.0, the rendering as
// the preview command runs it, "tmp.bmp" included, after a first rendering.
#include "BenchCapture.h"
#include "BenchQtMain.h"
#include "BenchScroll.h"

#include "capture/uFileNames.h"
#include "drawing/uDrawParameter.h"
#include "platform/print/Printer.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/ScrollBar.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kViewLines = 10000;
constexpr int kPreviewLines = 1000;

constexpr int kScales[] = {100, 150, 200};

// The screen of the given ratio in percent, one of kScales.
QScreen& ScreenOfRatio(int scale) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (QScreen* screen : screens) {
    if (qRound(screen->devicePixelRatio() * 100) == scale)
      return *screen;
  }
  std::abort();
}

// A paint box shown on its screen and exposed there.
void ShowOn(platform::PaintBox& box, int ratio) {
  QScreen& screen = ScreenOfRatio(ratio);
  box.setScreen(&screen);
  box.move(screen.geometry().topLeft());
  box.resize(kWidth, kHeight);
  box.show();
  for (int i = 0; i < 1000 && !(box.windowHandle() && box.windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  if (!box.windowHandle()->isExposed() || qRound(box.devicePixelRatioF() * 100) != ratio)
    std::abort();
}

// The capture and the view's singletons; one capture serves one view at a time.
struct Scene {
  explicit Scene(int lines, bool print)
      : scrollBar(bar), manager(&paintBox.GetCanvas(), scrollBar) {
    gGlobalVars->DisplayFontSize = 12;
    gGlobalVars->PrintFontSize = 30;
    gDrawParameter = &metrics;
    for (int line = 0; line < lines; ++line) {
      for (CaptureWord i = 0; i < 16; ++i)
        gLogAnalyzer->AddData(((line + i) & 0xFF) | (i % 3 == 0 ? uPeliData::kDirectionRd : 0u));
    }
    gGlobalVars->DispMode = print ? TDispMode::Print : TDispMode::Normal;
    manager.SetAutoScroll(false);
  }
  ~Scene() { gDrawParameter = nullptr; }

  TBenchCapture capture;
  CDrawParameter metrics;
  platform::PaintBox paintBox;
  QScrollBar bar{Qt::Vertical};
  platform::ScrollBar scrollBar;
  CDrawingManager manager;
};

// The line view of one ratio, made on first use and kept for the benchmarks that follow.
std::unique_ptr<Scene> gView;
int gViewRatio = 0;

Scene& LineView(int ratio) {
  if (gView && gViewRatio == ratio)
    return *gView;
  gView.reset();
  gView = std::make_unique<Scene>(kViewLines, false);
  gViewRatio = ratio;
  ShowOn(gView->paintBox, ratio);
  gView->manager.SetupView(kWidth, kHeight);
  gView->manager.ScrollTo(kViewLines / 2);
  gView->manager.Draw();
  gView->paintBox.repaint();
  return *gView;
}

int Ratio(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

void FullRedraw(benchmark::State& state) {
  Scene& view = LineView(Ratio(state));
  for (auto _ : state) {
    view.manager.InvalidateView();
    view.manager.Draw();
    view.paintBox.repaint();
  }
  state.counters["lines"] = view.manager.GetScreen().GetLinesPerPage();
}
BENCHMARK(FullRedraw)
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

// Alternately one line down and one line up, each followed by the redraw of the uncovered line.
void ScrollOneLine(benchmark::State& state) {
  Scene& view = LineView(Ratio(state));
  view.manager.Draw();
  bool down = true;
  for (auto _ : state) {
    ScrollOneLineAndDraw(view.manager, down);
    view.paintBox.repaint();
  }
}
BENCHMARK(ScrollOneLine)
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// Line by line 200 lines down, then 200 up, as a user holding an arrow key scrolls: the
// picture moves a long way in one direction, not back and forth within a few lines.
void ScrollOneWay(benchmark::State& state) {
  Scene& view = LineView(Ratio(state));
  view.manager.Draw();
  constexpr int kRun = 200;
  int step = 0;
  for (auto _ : state) {
    const std::int32_t top = view.manager.GetScreen().GetTopLine();
    if (step++ / kRun % 2 == 0) {
      view.manager.ScrollDownTo(top + 1);
    } else {
      view.manager.ScrollUpTo(top - 1);
    }
    view.manager.Draw();
    view.paintBox.repaint();
  }
}
BENCHMARK(ScrollOneWay)
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// A tick after one line in the middle of the page changed.
void OneLineChanged(benchmark::State& state) {
  Scene& view = LineView(Ratio(state));
  view.manager.Draw();
  const std::int32_t line =
      view.manager.GetScreen().GetTopLine() + view.manager.GetScreen().GetLinesPerPage() / 2;
  for (auto _ : state) {
    view.manager.InvalidateLines(line, line);
    view.manager.Draw();
    // The paint event the view asked for, of the changed line only, as the event loop runs it.
    QApplication::processEvents();
  }
}
BENCHMARK(OneLineChanged)
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

void RenderPreview(benchmark::State& state) {
  gView.reset();
  const double zoom = static_cast<double>(state.range(1)) / 100.0;
  platform::SetCurrentPrinter(nullptr);
  {
    Scene preview(kPreviewLines, true);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(preview.capture.Path("page.pdf")));
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    platform::SetCurrentPrinter(std::move(printer));
    gGlobalVars->PreviewZoom = zoom;
    ShowOn(preview.paintBox, Ratio(state));
    preview.manager.GetScreen().SetTopLine(kPreviewLines / 2);
    // The first rendering makes the pictures, which later ones reuse; at ratio 2 and 200 % one
    // rendering may take the whole measuring time, which would then count only that first one.
    preview.manager.RenderPreview();
    for (auto _ : state)
      preview.manager.RenderPreview();
  }
  platform::SetCurrentPrinter(nullptr);
  std::filesystem::remove(uMain::GetTempBitmapFileName());
}
BENCHMARK(RenderPreview)
    ->ArgNames({"scale", "zoom"})
    ->Args({100, 50})
    ->Args({150, 50})
    ->Args({200, 50})
    ->Args({100, 200})
    ->Args({150, 200})
    ->Args({200, 200})
    ->Unit(benchmark::kMillisecond);

// Offscreen screens side by side, one of each ratio of kScales, described in a file for the
// platform.
std::string ScreensFile() {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "pelidrom-bench-screens.json";
  std::ofstream file(path);
  file << R"({"screens": [)";
  int x = 0;
  for (const int scale : kScales) {
    file << (x == 0 ? "" : ",") << R"({"name": "s)" << scale << R"(", "x": )" << x
         << R"(, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,)"
         << R"( "dpr": )" << scale / 100.0 << "}";
    x += 1920;
  }
  file << "]}";
  return path.string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screens = ScreensFile();
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens.c_str());
  const int result = RunQtBenchmarks(argc, argv, [] { gView.reset(); });
  std::filesystem::remove(screens);
  return result;
}
