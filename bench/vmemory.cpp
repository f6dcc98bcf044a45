// Appending to and reading back the paged word store, with its page file in a temporary folder.
// The page-read counter comes from the kernel (/proc/self/io), not from the store.
#include "capture/uVMPage.h"
#include "capture/uVMemory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::filesystem::path TempFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vmbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Bytes this process has read through read/pread so far.
std::int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:")
      return value;
  }
  return -1;
}

void BM_Add(benchmark::State& state) {
  const std::int32_t words = static_cast<std::int32_t>(state.range(0));
  CVMemory store((TempFolder() / "0tmp.vm").string());
  for (auto _ : state) {
    state.PauseTiming();
    store.Clear();
    state.ResumeTiming();
    for (std::int32_t i = 0; i < words; ++i)
      store.Add(static_cast<CaptureWord>(i));
    benchmark::DoNotOptimize(store.FCount.load());
  }
  state.SetItemsProcessed(state.iterations() * words);
}
// 16M words: 512 pages, so the page writes of eviction are part of the figure.
BENCHMARK(BM_Add)->Arg(1 << 24)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetWordSequential(benchmark::State& state) {
  const std::int32_t words = static_cast<std::int32_t>(state.range(0));
  CVMemory store((TempFolder() / "1tmp.vm").string());
  for (std::int32_t i = 0; i < words; ++i)
    store.Add(static_cast<CaptureWord>(i));
  std::int64_t pagesRead = 0;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    const std::int64_t before = BytesRead();
    for (std::int32_t i = 0; i < words; ++i)
      sum += store.GetWord(i);
    pagesRead += (BytesRead() - before) / CVMPage::kBytes;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * words);
  const std::int64_t pages = (words + CVMPage::kWords - 1) / CVMPage::kWords;
  state.counters["pages"] = static_cast<double>(pages);
  // Per pass: every page but those still in memory from the previous pass, each exactly once.
  state.counters["pages_read_per_pass"] =
      static_cast<double>(pagesRead) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetWordSequential)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(TempFolder());
  return 0;
}
