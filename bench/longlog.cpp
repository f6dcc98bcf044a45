// CLogAnalyzerLong::AddData into rotating log files in a temporary folder: what the capture
// thread does for every word during long-time monitoring, the 16 KiB writes, the rotation every
// 2,097,152 words and the deletion of the oldest file included. Three files are kept, so the
// disk holds at most 24 MiB of logs however long the benchmark runs.
#include "BenchCapture.h"
#include "analysis/uLogAnalyzerLong.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

class TLogFolder {
 public:
  TLogFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pelidrom-longlog-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    FPath = pattern;
  }
  ~TLogFolder() { std::filesystem::remove_all(FPath); }
  TLogFolder(const TLogFolder&) = delete;
  TLogFolder& operator=(const TLogFolder&) = delete;

  [[nodiscard]] std::string Folder() const { return FPath.string() + "/"; }

 private:
  std::filesystem::path FPath;
};

// The argument 0 gives the words one by one; any other number hands them over in reads of that
// many words, as the capture thread does, each followed by AfterRead with the time now, which
// writes what has waited and looks now and then whether the file is still under its name: set
// against the first figure, what the reads add per word.
void BM_LongLogAddData(benchmark::State& state) {
  const auto readWords = static_cast<std::size_t>(state.range(0));
  const TLogFolder folder;
  CLogAnalyzerLong sink;
  sink.SetFolder(folder.Folder());
  sink.FMaxFiles = 3;
  sink.Start();
  const std::vector<CaptureWord> block = BenchWords(1 << 20);
  for (auto _ : state) {
    if (readWords == 0) {
      for (CaptureWord w : block)
        sink.AddData(w);
      continue;
    }
    for (std::size_t at = 0; at < block.size(); at += readWords) {
      for (std::size_t i = at; i < std::min(at + readWords, block.size()); ++i)
        sink.AddData(block[i]);
      sink.AfterRead(std::chrono::steady_clock::now());
    }
  }
  sink.Stop();
  if (sink.FError)
    state.SkipWithError("writing a log file failed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
  state.SetBytesProcessed(state.items_processed() * 4);
  state.counters["files"] = sink.FileCount();
}
BENCHMARK(BM_LongLogAddData)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same while the main thread's timer reads the fields every millisecond, a thousand times
// the default refresh rate.
void BM_LongLogAddDataWhileRead(benchmark::State& state) {
  const TLogFolder folder;
  CLogAnalyzerLong sink;
  sink.SetFolder(folder.Folder());
  sink.FMaxFiles = 3;
  sink.Start();
  std::atomic<bool> quit{false};
  std::thread timer([&] {
    std::int64_t sum = 0;
    while (!quit.load(std::memory_order_relaxed)) {
      sum += static_cast<std::int64_t>(sink.FileName().size()) + sink.GetCount() +
             sink.FileCount() + sink.FActive + sink.FError;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    benchmark::DoNotOptimize(sum);
  });
  const std::vector<CaptureWord> block = BenchWords(1 << 20);
  for (auto _ : state) {
    for (CaptureWord w : block)
      sink.AddData(w);
  }
  quit = true;
  timer.join();
  sink.Stop();
  if (sink.FError)
    state.SkipWithError("writing a log file failed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}
BENCHMARK(BM_LongLogAddDataWhileRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
