// CLogAnalyzer::AddData in the normal display mode, Heap view, 16 words per line: what the
// capture thread does for every word.
#include "BenchCapture.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AddDataHeap16(benchmark::State& state) {
  TBenchCapture capture;
  const std::vector<CaptureWord> block = BenchWords(1 << 20);
  for (auto _ : state) {
    for (CaptureWord w : block)
      gLogAnalyzer->AddData(w);
    if (gVMemory->Count() >= (64 << 20)) {
      state.PauseTiming();
      gLogAnalyzer->Clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}
BENCHMARK(BM_AddDataHeap16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
