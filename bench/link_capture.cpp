// The box link at full speed: the simulated box replays a pattern of words over a real socket,
// the capture thread hands them to the sink, and the figure is set against the same sink taking
// the same words straight from memory, in one run. Every word is checked afterwards: none lost,
// none changed.
//
// The sink is the normal sink (display lines and store) when it is part of the build, else a
// sink that only stores (CVMemory::Add); the summary names the one measured.
//
//   build/release/bench_link_capture [--benchmark_repetitions=N]

#include "../tests/support/BoxSim.h"
#include "analysis/uLogAnalyzerSuper.h"
#include "capture/uVMPage.h"
#include "capture/uVMemory.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "platform/Process.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"

#if __has_include("analysis/uLogAnalyzer.h")
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#define HAVE_NORMAL_SINK 1
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 1,048,576 words replayed 100 times: 104,857,600 words per run.
constexpr std::size_t kPatternWords = 1u << 20;
constexpr unsigned kRepeat = 100;
constexpr std::int64_t kTotalWords = static_cast<std::int64_t>(kPatternWords) * kRepeat;

// Serial traffic as the box reports it: both directions with line signals, idle gaps, errors.
std::vector<CaptureWord> MakePattern() {
  std::vector<CaptureWord> words(kPatternWords);
  std::uint32_t x = 12345;
  for (CaptureWord& w : words) {
    x = x * 1664525u + 1013904223u;
    const std::uint32_t r = x >> 8;
    if (r % 23 == 0)
      w = 0x01000000 | (r >> 8) % 500;
    else
      w = (r & 0xFF) | 0x2F00 | (r % 3 == 0 ? 0x00804000u : 0x8000u) |
          (r % 997 == 0 ? 0x00080000u : 0u);
  }
  return words;
}

struct Context {
  boxsim::TempDeviceRoot Root;
  std::vector<CaptureWord> Pattern = MakePattern();
  std::string PatternFile = Root.File("pattern.pbin");
  std::string BoxSim;
  std::unique_ptr<CGlobalVars> Vars;
  std::unique_ptr<CVMemory> Memory;
#ifdef HAVE_NORMAL_SINK
  std::unique_ptr<CLineItemAnaHolder> Lines;
  std::unique_ptr<CLogAnalyzer> Sink;
#else
  std::unique_ptr<CLogAnalyzerSuper> Sink;
#endif
  std::vector<double> InMemoryRates;
  std::vector<double> LinkRates;
  bool AllChecked = true;
};

Context* gContext = nullptr;

#ifndef HAVE_NORMAL_SINK
class StoreSink : public CLogAnalyzerSuper {
 public:
  std::int32_t GetCount() override { return gVMemory->Count(); }
  void AddData(CaptureWord w) override { gVMemory->Add(w); }
};
#endif

void SetUpSink(Context& c) {
  c.Vars = std::make_unique<CGlobalVars>();
  gGlobalVars = c.Vars.get();
  c.Memory = std::make_unique<CVMemory>(c.Root.File("0tmp.vm"));
  gVMemory = c.Memory.get();
#ifdef HAVE_NORMAL_SINK
  c.Lines = std::make_unique<CLineItemAnaHolder>();
  gLineItemAnaHolder = c.Lines.get();
  c.Sink = std::make_unique<CLogAnalyzer>();
  gLogAnalyzer = c.Sink.get();
#else
  c.Sink = std::make_unique<StoreSink>();
#endif
}

void ClearSink(Context& c) {
#ifdef HAVE_NORMAL_SINK
  c.Sink->Clear();
#else
  (void)c;
  gVMemory->Clear();
#endif
}

const char* SinkName() {
#ifdef HAVE_NORMAL_SINK
  return "normal sink (CLogAnalyzer: store and display lines)";
#else
  return "store sink (CVMemory::Add; the normal sink is not in this build)";
#endif
}

// Every stored word against the pattern, page by page.
bool CheckStore(const Context& c) {
  if (gVMemory->Count() != kTotalWords)
    return false;
  std::vector<CaptureWord> page(CVMPage::kWords);
  for (std::int64_t at = 0; at < kTotalWords; at += CVMPage::kWords) {
    const std::int32_t n =
        gVMemory->ReadWords(static_cast<std::int32_t>(at), CVMPage::kWords, page.data());
    for (std::int32_t i = 0; i < n; ++i) {
      if (page[static_cast<std::size_t>(i)] != c.Pattern[(at + i) % kPatternWords])
        return false;
    }
  }
  return true;
}

void Report(benchmark::State& state, double seconds, std::vector<double>& rates) {
  state.SetIterationTime(seconds);
  const double rate = static_cast<double>(kTotalWords) / seconds;
  rates.push_back(rate);
  state.counters["words"] = static_cast<double>(kTotalWords);
  state.counters["Mwords_per_s"] = rate / 1e6;
}

void BM_SinkInMemory(benchmark::State& state) {
  Context& c = *gContext;
  for (auto _ : state) {
    ClearSink(c);
    // On a thread of its own, as the capture thread would: while a process has one thread only,
    // the C library may leave out the atomic operations of the store's lock, which the program,
    // never single-threaded, does not get.
    double seconds = 0;
    std::thread feeder([&] {
      const auto t0 = Clock::now();
      for (unsigned r = 0; r < kRepeat; ++r) {
        for (CaptureWord w : c.Pattern)
          c.Sink->AddData(w);
      }
      seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    });
    feeder.join();
    Report(state, seconds, c.InMemoryRates);
    if (!CheckStore(c)) {
      c.AllChecked = false;
      state.SkipWithError("the store does not hold the words given");
    }
  }
}

void BM_SinkThroughBoxLink(benchmark::State& state) {
  Context& c = *gContext;
  for (auto _ : state) {
    ClearSink(c);
    boxsim::Process box(c.BoxSim, c.Root.Path(), 0,
                        {"--traffic", "replay", "--file", c.PatternFile, "--repeat",
                         std::to_string(kRepeat), "--fast"});
    CCommParam param;
    CUSBPort port;
    port.Start(param, c.Sink.get());
    // From the end of the set-up exchange (its drain read waits for the box) to the last word.
    const auto t0 = Clock::now();
    const auto deadline = t0 + std::chrono::minutes(5);
    while (c.Sink->GetCount() < kTotalWords && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    port.Stop();
    if (port.FThread)
      port.FThread->WaitFor();
    Report(state, seconds, c.LinkRates);
    if (!CheckStore(c)) {
      c.AllChecked = false;
      state.SkipWithError("words lost or changed between the box and the sink");
    }
  }
}

BENCHMARK(BM_SinkInMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinkThroughBoxLink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  uAppConst::AssignTexts(false);
  Context context;
  gContext = &context;
  const std::string exe = platform::ExecutablePath();
  context.BoxSim = exe.substr(0, exe.rfind('/')) + "/tools/boxsim/boxsim";
  {
    std::ofstream out(context.PatternFile, std::ios::binary);
    for (CaptureWord w : context.Pattern) {
      const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                             static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
      out.write(bytes, 4);
    }
  }
  SetUpSink(context);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nsink: %s\nwords per run: %lld, every one checked: %s\n", SinkName(),
              static_cast<long long>(kTotalWords), context.AllChecked ? "yes" : "NO");
  const double inMemory = Median(context.InMemoryRates);
  const double link = Median(context.LinkRates);
  std::printf("median of %zu run(s) each\n", context.LinkRates.size());
  std::printf("in memory:           %.2f M words/s\n", inMemory / 1e6);
  std::printf("box, socket, thread: %.2f M words/s (target >= 10)\n", link / 1e6);
  if (inMemory > 0)
    std::printf("ratio: %.1f %% of the in-memory rate (target >= 70 %%)\n",
                100.0 * link / inMemory);

#ifdef HAVE_NORMAL_SINK
  gLogAnalyzer = nullptr;
  gLineItemAnaHolder = nullptr;
#endif
  gVMemory = nullptr;
  gGlobalVars = nullptr;
  return context.AllChecked ? 0 : 1;
}
