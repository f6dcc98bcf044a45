// Searching a capture of 100 million words for a sequence of four bytes that it does not hold,
// so every word is examined; all but the last pages are read back from the page file.
#include "BenchCapture.h"

#include "analysis/uLineItemAna.h"
#include "search/uFind.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::int32_t kWords = 100'000'000;

// Consecutive characters of the traffic differ by 37, so 1 2 3 4 never occurs, while each of
// its bytes begins a comparison once every 256 words.
void Fill() {
  const std::vector<CaptureWord> block = BenchWords(1 << 20);
  for (std::int32_t i = 0; i < kWords; ++i)
    gVMemory->Add(block[static_cast<std::size_t>(i) % block.size()]);
}

void SearchAbsent(benchmark::State& state, bool forward) {
  TBenchCapture capture;
  Fill();
  CFindWords finder;
  finder.FParam.FWords = "1 2 3 4";
  finder.FParam.FForward = forward;
  for (auto _ : state) {
    if (finder.FindFirst())
      std::abort();
    benchmark::DoNotOptimize(gHitStart);
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}

void BM_FindWordsAbsentDown100M(benchmark::State& state) {
  SearchAbsent(state, true);
}
BENCHMARK(BM_FindWordsAbsentDown100M)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FindWordsAbsentUp100M(benchmark::State& state) {
  SearchAbsent(state, false);
}
BENCHMARK(BM_FindWordsAbsentUp100M)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
