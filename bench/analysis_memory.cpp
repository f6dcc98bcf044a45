// Memory per display line: the growth of the peak resident set while 100 million words arrive
// through the normal sink (Heap view, 16 words per line), divided by the number of lines.
#include "BenchCapture.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr std::int64_t kWords = 100'000'000;

// VmHWM or VmRSS of /proc/self/status, in bytes.
double StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string name;
  double kib = 0;
  while (in >> name) {
    if (name == key + ":") {
      in >> kib;
      return kib * 1024;
    }
    in.ignore(1 << 10, '\n');
  }
  return 0;
}

void BM_MemoryPerLine(benchmark::State& state) {
  for (auto _ : state) {
    TBenchCapture capture;
    const double before = StatusBytes("VmHWM");
    FeedWords(kWords);
    const double peak = StatusBytes("VmHWM");
    const double lines = gLineItemAnaHolder->GetCount();
    state.counters["lines"] = lines;
    state.counters["peak_growth_MiB"] = (peak - before) / (1 << 20);
    state.counters["bytes_per_line"] = (peak - before) / lines;
  }
}
BENCHMARK(BM_MemoryPerLine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
