// The ring view: how fast the capture thread can hand it words, and what a paint of a view whose
// every row is full and changed costs (the refresh tick after a burst of traffic), at font size
// 12, for the default 80 x 24 view in Hex and the largest, 100 rows in Ascii, with and without
// the paint event that copies the bitmap to a real paint box.
#include "BenchQtMain.h"
#include "analysis/uRingView.h"
#include "platform/draw/Bitmap.h"
#include "platform/widgets/PaintBox.h"
#include "settings/uGlobalVars.h"

#include <QApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct Setup {
  TViewStyle Style;
  TViewMode Mode;
  int Rows;
};

struct View {
  explicit View(const Setup& setup) {
    vars.DisplayFontSize = 12;
    vars.RingCol = 80;
    vars.RingRow = setup.Rows;
    vars.SetViewStyle(static_cast<std::uint8_t>(setup.Style));
    vars.ViewMode = setup.Mode;
    gGlobalVars = &vars;
    paintBox.resize(2600, 1700);
    paintBox.show();
    // Until the window is exposed, repaints do nothing.
    for (int i = 0; i < 1000 && !(paintBox.windowHandle() && paintBox.windowHandle()->isExposed());
         ++i)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!paintBox.windowHandle()->isExposed())
      std::abort();
    view = std::make_unique<CRingView>(&paintBox.GetCanvas());
  }
  ~View() {
    view.reset();
    gGlobalVars = nullptr;
  }

  CGlobalVars vars;
  platform::PaintBox paintBox;
  std::unique_ptr<CRingView> view;
};

// Both directions, letters, digits and control characters, no line ends.
CaptureWord WordOf(std::uint32_t n) {
  const std::uint32_t byte = 0x20 + n * 7 % 0x5F;
  return (n % 3 == 0 ? 0x00800000u : 0u) | (n % 11 == 0 ? 0x01u : byte);
}

void AddWord(benchmark::State& state, Setup setup) {
  View v(setup);
  std::uint32_t n = 0;
  for (auto _ : state)
    v.view->AddWord(WordOf(n++));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_CAPTURE(AddWord, hex_heap, Setup{TViewStyle::Hex, TViewMode::Heap, 24});
BENCHMARK_CAPTURE(AddWord, ascii_heap, Setup{TViewStyle::Ascii, TViewMode::Heap, 24});
BENCHMARK_CAPTURE(AddWord, kanji_cr, Setup{TViewStyle::Kanji, TViewMode::Cr, 24});

// Every row full; each paint follows one more word, so it draws the whole view again.
void PaintFullView(benchmark::State& state, Setup setup, bool paintEvent) {
  View v(setup);
  std::uint32_t n = 0;
  for (int i = 0; i < setup.Rows * 16; ++i)
    v.view->AddWord(WordOf(n++));
  v.view->Paint();
  v.paintBox.repaint();
  for (auto _ : state) {
    v.view->AddWord(WordOf(n++));
    v.view->Paint();
    if (paintEvent)
      v.paintBox.repaint();
  }
  state.counters["width"] = v.view->GetBitmap().Width();
  state.counters["height"] = v.view->GetBitmap().Height();
}
BENCHMARK_CAPTURE(PaintFullView, hex_24_rows, Setup{TViewStyle::Hex, TViewMode::Heap, 24}, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintFullView, hex_24_rows_and_paint_event,
                  Setup{TViewStyle::Hex, TViewMode::Heap, 24}, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintFullView, ascii_100_rows, Setup{TViewStyle::Ascii, TViewMode::Heap, 100},
                  false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintFullView, ascii_100_rows_and_paint_event,
                  Setup{TViewStyle::Ascii, TViewMode::Heap, 100}, true)
    ->Unit(benchmark::kMillisecond);

// A tick with nothing new: the bitmap is only handed to the paint box again.
void PaintUnchanged(benchmark::State& state) {
  View v(Setup{TViewStyle::Hex, TViewMode::Heap, 24});
  v.view->Paint();
  for (auto _ : state)
    v.view->Paint();
}
BENCHMARK(PaintUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv);
}
