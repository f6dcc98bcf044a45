// The line view at full screen size (1920 x 1080, font size 12, 16 cells a line, Hex view,
// signal rows off) on a real paint box: a full redraw, a tick over an unchanged view and a
// scroll by one line, each with and without the paint event that copies the changed part to
// the widget.
#include "BenchQtMain.h"
#include "BenchScroll.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "capture/uVMemory.h"
#include "drawing/uDrawParameter.h"
#include "platform/widgets/PaintBox.h"
#include "platform/widgets/ScrollBar.h"
#include "settings/uGlobalVars.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLines = 10000;

std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelidrom-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    std::abort();
  return pattern;
}

struct View {
  View()
      : folder(TempFolder()),
        memory(folder + "/0tmp.vm"),
        scrollBar(bar),
        manager(&paintBox.GetCanvas(), scrollBar) {
    vars.DisplayFontSize = 12;
    gGlobalVars = &vars;
    gVMemory = &memory;
    gLineItemAnaHolder = &lines;
    gLogAnalyzer = &analyzer;
    gDrawParameter = &metrics;
    for (int line = 0; line < kLines; ++line) {
      for (CaptureWord i = 0; i < 16; ++i)
        analyzer.AddData(((line + i) & 0xFF) | (i % 3 == 0 ? 0x00800000u : 0u));
    }
    paintBox.resize(kWidth, kHeight);
    paintBox.show();
    // Until the window is exposed, repaints do nothing.
    for (int i = 0; i < 1000 && !(paintBox.windowHandle() && paintBox.windowHandle()->isExposed());
         ++i)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!paintBox.windowHandle()->isExposed())
      std::abort();
    manager.SetupView(kWidth, kHeight);
    manager.SetAutoScroll(false);
    manager.ScrollTo(kLines / 2);
    manager.Draw();
    paintBox.repaint();
  }
  ~View() {
    gDrawParameter = nullptr;
    gLogAnalyzer = nullptr;
    gLineItemAnaHolder = nullptr;
    gVMemory = nullptr;
    gGlobalVars = nullptr;
    std::filesystem::remove_all(folder);
  }

  std::string folder;
  CGlobalVars vars;
  CVMemory memory;
  CLineItemAnaHolder lines;
  CLogAnalyzer analyzer;
  CDrawParameter metrics;
  platform::PaintBox paintBox;
  QScrollBar bar{Qt::Vertical};
  platform::ScrollBar scrollBar;
  CDrawingManager manager;
};

// Made on first use, after the application exists, and freed before it ends.
std::unique_ptr<View> gView;

View& TheView() {
  if (!gView)
    gView = std::make_unique<View>();
  return *gView;
}

void FullRedraw(benchmark::State& state, bool paint) {
  View& view = TheView();
  for (auto _ : state) {
    view.manager.InvalidateView();
    view.manager.Draw();
    if (paint)
      view.paintBox.repaint();
  }
  state.counters["lines"] = view.manager.GetScreen().GetLinesPerPage();
}

// The paint event alone, copying the whole bitmap to the widget.
void PaintOnly(benchmark::State& state) {
  View& view = TheView();
  for (auto _ : state)
    view.paintBox.repaint();
}
BENCHMARK(PaintOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullRedraw, draw, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRedraw, draw_and_paint, true)->Unit(benchmark::kMillisecond);

void TickUnchanged(benchmark::State& state, bool paint) {
  View& view = TheView();
  view.manager.Draw();
  for (auto _ : state) {
    view.manager.Draw();
    if (paint)
      QApplication::processEvents();
  }
}
BENCHMARK_CAPTURE(TickUnchanged, draw, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TickUnchanged, draw_and_events, true)->Unit(benchmark::kMicrosecond);

// Alternately one line down and one line up, each followed by the redraw of the uncovered line.
void ScrollOneLine(benchmark::State& state, bool paint) {
  View& view = TheView();
  view.manager.Draw();
  bool down = true;
  for (auto _ : state) {
    ScrollOneLineAndDraw(view.manager, down);
    if (paint)
      view.paintBox.repaint();
  }
}
BENCHMARK_CAPTURE(ScrollOneLine, draw, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScrollOneLine, draw_and_paint, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] { gView.reset(); });
}
