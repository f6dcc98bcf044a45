// Re-splitting and loading a capture of 100 million words (Heap view, 16 words per line).
#include "BenchCapture.h"

#include <benchmark/benchmark.h>

namespace {

// One hundred million words: enough for the timed loops below to run into the hundreds of
// milliseconds each.
constexpr std::int64_t kWords = 100'000'000;

// The capture is fed once, outside the timed loop, so each of the three iterations re-splits the
// same stored words and only the re-splitting is timed.
void BM_Reanalyze100M(benchmark::State& state) {
  TBenchCapture capture;
  FeedWords(kWords);
  for (auto _ : state)
    gLogAnalyzer->Reanalyze();
  state.SetItemsProcessed(state.iterations() * kWords);
  state.counters["lines"] = gLineItemAnaHolder->GetCount();
}
BENCHMARK(BM_Reanalyze100M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The store is saved and then cleared, so every timed load reads the whole file into a store that
// holds nothing from the feed.
void BM_LoadFromFile100M(benchmark::State& state) {
  TBenchCapture capture;
  FeedWords(kWords);
  const std::string file = capture.Path("capture.pbin");
  gLogAnalyzer->SaveToFile(file);
  gLogAnalyzer->Clear();
  for (auto _ : state)
    gLogAnalyzer->LoadFromFile(file);
  state.SetItemsProcessed(state.iterations() * kWords);
  // Read after the last load, these counters show how many words and lines that load produced.
  state.counters["words"] = gLogAnalyzer->GetCount();
  state.counters["lines"] = gLineItemAnaHolder->GetCount();
}
BENCHMARK(BM_LoadFromFile100M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
