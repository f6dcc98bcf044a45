// The box link at full speed: the simulated box replays a pattern of words over a real socket,
// the capture thread hands them to the sink, and the figure is set against the same sink taking
// the same words straight from memory, in one run. Every word is checked afterwards: none lost,
// none changed.
//
// The sink is the normal sink (display lines and store) when it is part of the build, else a
// sink that only stores (CVMemory::Add); the summary names the one measured.
//
//   build/release/bench_link_capture [--benchmark_repetitions=N]

#include "BoxLinkBench.h"
#include "analysis/uLogAnalyzerSuper.h"
#include "capture/uVMPage.h"
#include "capture/uVMemory.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"

#if __has_include("analysis/uLogAnalyzer.h")
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#define HAVE_NORMAL_SINK 1
#endif

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using boxlinkbench::kPatternWords;
using boxlinkbench::Median;

// 1,048,576 words replayed 100 times: 104,857,600 words per run.
constexpr unsigned kRepeat = 100;
constexpr std::int64_t kTotalWords = static_cast<std::int64_t>(kPatternWords) * kRepeat;

struct Context : boxlinkbench::Replay {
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

void BM_SinkInMemory(benchmark::State& state) {
  Context& c = *gContext;
  for (auto _ : state) {
    ClearSink(c);
    const double seconds = boxlinkbench::FeedFromMemory(c, *c.Sink, kRepeat);
    boxlinkbench::Report(state, seconds, kTotalWords, c.InMemoryRates);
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
    const double seconds = boxlinkbench::FeedThroughBoxLink(c, *c.Sink, kRepeat, kTotalWords,
                                                            [&] { return c.Sink->GetCount(); });
    boxlinkbench::Report(state, seconds, kTotalWords, c.LinkRates);
    if (!CheckStore(c)) {
      c.AllChecked = false;
      state.SkipWithError("words lost or changed between the box and the sink");
    }
  }
}

BENCHMARK(BM_SinkInMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinkThroughBoxLink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  uAppConst::AssignTexts(false);
  Context context;
  gContext = &context;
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
