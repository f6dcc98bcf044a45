// The drawing surface's primitives at the sizes of a full-screen line view (1920 x 1080, font
// size 12): what a redraw, a tick and a scroll by one line are built from.
#include "BenchQtMain.h"
#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/text/Cp932.h"
#include "platform/widgets/ScrollBar.h"
#include "settings/uGlobalVars.h"
#include "views/uVirtualScreen.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Members are built in declaration order: bar comes before the scrollBar that wraps it, and target
// comes before the screen that draws on its canvas.
struct View {
  View() : scrollBar(bar), screen(&target.GetCanvas(), scrollBar) {
    // The globals are pointed at this view's own members before Setup and Resize run.
    gGlobalVars = &vars;
    gDrawParameter = &metrics;
    metrics.Setup(screen.GetCanvas(), 12);
    target.SetSize(kWidth, kHeight);
    screen.Resize(1000, kWidth, kHeight);
  }
  // The globals are reset here, so no pointer to the destroyed members outlives the view.
  ~View() {
    gDrawParameter = nullptr;
    gGlobalVars = nullptr;
  }
  CGlobalVars vars;
  CDrawParameter metrics;
  QScrollBar bar{Qt::Vertical};
  platform::ScrollBar scrollBar;
  platform::Bitmap target;
  CVirtualScreen screen;
};

void BM_ScrollOneLine(benchmark::State& state) {
  View view;
  // Each iteration shifts the screen by one line in the same direction; nothing is redrawn
  // afterwards.
  for (auto _ : state)
    view.screen.ScrollLines(-1);
}
BENCHMARK(BM_ScrollOneLine)->Unit(benchmark::kMicrosecond);

void BM_ClearRow(benchmark::State& state) {
  View view;
  for (auto _ : state)
    view.screen.ClearRow(3);
}
BENCHMARK(BM_ClearRow)->Unit(benchmark::kMicrosecond);

void BM_DrawToTarget(benchmark::State& state) {
  View view;
  for (auto _ : state)
    view.screen.GetCanvas().DrawToTarget();
}
BENCHMARK(BM_DrawToTarget)->Unit(benchmark::kMicrosecond);

// One data cell of a line: its framed half-cell and its two hexadecimal digits.
void BM_HexCell(benchmark::State& state) {
  View view;
  CCanvas& canvas = view.screen.GetCanvas();
  canvas.SetFontHeight(12);
  const CDrawParameter& dp = view.metrics;
  int x = 0;
  // Each iteration draws one framed half-cell and its two digits at the next cell position.
  for (auto _ : state) {
    canvas.SetBrushColor(dp.SdColor);
    canvas.RectangleXY(x, dp.SdRect.Top, x + dp.CellWidth + 1, dp.SdRect.Bottom + 1);
    canvas.TextOut(x + dp.TextX, dp.SdTextY, "4F");
    // Wrapping at kWidth minus one cell keeps each cell inside the bitmap. With a cell width of
    // 20, x runs 0, 20, and so on up to 1880, and then (1880 + 20) % 1900 brings it back to 0.
    x = (x + dp.CellWidth) % (kWidth - dp.CellWidth);
  }
}
BENCHMARK(BM_HexCell)->Unit(benchmark::kMicrosecond);

void BM_KanjiText(benchmark::State& state) {
  View view;
  CCanvas& canvas = view.screen.GetCanvas();
  canvas.SetFontHeight(12);
  // This draws a two-byte string through TextOut; BM_Cp932Decode below times the decoding step
  // alone for comparison.
  for (auto _ : state)
    canvas.TextOut(2, 8, "\x88\x9F");
}
BENCHMARK(BM_KanjiText)->Unit(benchmark::kMicrosecond);

void BM_Cp932Decode(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::Cp932ToQString("\x82\xA0\x88\x9F"));
}
BENCHMARK(BM_Cp932Decode);

}  // namespace

// RunQtBenchmarks creates the QApplication before any benchmark builds a View, whose QScrollBar
// and bitmap need it.
int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv);
}
