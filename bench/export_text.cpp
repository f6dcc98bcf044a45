// CDrawingManager::ExportText of a 10-million-word capture in the Hex view. Besides the
// benchmark, two modes for bench/export_vs_xxd.sh:
//   --make-capture FILE WORDS        writes a capture file of traffic
//   --export CAPTURE OUT REPEATS     loads the capture and prints the best export time in seconds
#include "BenchCapture.h"

#include "views/uDrawingManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr std::int64_t kWords = 10'000'000;

// Writes n words as raw bytes in host byte order, in chunks of the 1,048,576-word block. For n =
// 2,500,000 the chunks are 1,048,576, then 1,048,576, then 402,848.
void WriteCapture(const std::string& fileName, std::int64_t n) {
  const std::vector<CaptureWord> block = BenchWords(1 << 20);
  std::ofstream out(fileName, std::ios::binary);
  for (std::int64_t done = 0; done < n;) {
    const auto take = static_cast<std::size_t>(
        std::min<std::int64_t>(n - done, static_cast<std::int64_t>(block.size())));
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(take * sizeof(CaptureWord)));
    done += static_cast<std::int64_t>(take);
  }
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Loads the capture once and times the load, then exports repeats times and keeps the fastest.
// Both figures are printed on one line, best first and load second. With repeats of 0 the best
// stays at 1e9.
int ExportMode(const std::string& capture, const std::string& out, int repeats) {
  TBenchCapture globals;
  const auto loadStart = std::chrono::steady_clock::now();
  gLogAnalyzer->LoadFromFile(capture);
  const double load = Seconds(loadStart);
  double best = 1e9;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    CDrawingManager::ExportText(out);
    best = std::min(best, Seconds(start));
  }
  std::printf("%.4f %.4f\n", best, load);
  return 0;
}

// The capture is fed before the timed loop; each iteration rewrites the same file in the temporary
// folder.
void BM_ExportTextHex10M(benchmark::State& state) {
  TBenchCapture capture;
  FeedWords(kWords);
  const std::string out = capture.Path("export.txt");
  for (auto _ : state)
    CDrawingManager::ExportText(out);
  state.SetItemsProcessed(state.iterations() * kWords);
  state.counters["lines"] = gLineItemAnaHolder->GetCount();
}
BENCHMARK(BM_ExportTextHex10M)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A mode is chosen only by an exact argument count and flag. std::stoll and std::stoi throw on a
  // count that is not a number.
  if (argc == 4 && std::strcmp(argv[1], "--make-capture") == 0) {
    WriteCapture(argv[2], std::stoll(argv[3]));
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "--export") == 0)
    return ExportMode(argv[2], argv[3], std::stoi(argv[4]));
  // Anything else goes to the benchmark library, which reads its own flags.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
