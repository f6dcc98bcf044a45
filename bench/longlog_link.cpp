// Long-time logging at full speed: the simulated box replays a pattern over a real socket, the
// capture thread hands the words to the long-time sink, which writes them into rotating log
// files on disk and shows them in the ring view, as during long-time monitoring. The figure is
// set against the same sink taking the same words straight from memory, in one run. Every word
// of every log file is checked afterwards: none lost, none changed.
//
//   build/release/bench_longlog_link [--benchmark_repetitions=N]

#include "BenchQtMain.h"
#include "BoxLinkBench.h"
#include "analysis/uLogAnalyzerLong.h"
#include "analysis/uRingView.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using boxlinkbench::kPatternWords;
using boxlinkbench::Median;

// 1,048,576 words replayed 20 times: 20,971,520 words, ten full log files, per run.
constexpr unsigned kRepeat = 20;
constexpr std::int64_t kTotalWords = static_cast<std::int64_t>(kPatternWords) * kRepeat;
// Room for every file of a run, so that all of them can be checked.
constexpr std::int32_t kKeep = kTotalWords / CLogAnalyzerLong::kFileWords + 2;

struct Context : boxlinkbench::Replay {
  CGlobalVars Vars;
  std::unique_ptr<CRingView> RingView;
  std::vector<double> InMemoryRates;
  std::vector<double> LinkRates;
  bool AllChecked = true;
};

Context* gContext = nullptr;

// The words the sink has taken in this run: every file that received words is still kept, the
// current one from its first word on. The count is read after the list, so it is never of a
// file older than the list knows.
std::int64_t Logged(CLogAnalyzerLong& sink) {
  const std::int32_t kept = sink.FileCount();
  const std::int32_t current = sink.GetCount();
  return std::int64_t{kept - (current > 0 ? 1 : 0)} * CLogAnalyzerLong::kFileWords + current;
}

// Every word of the log files, in the order opened, against the pattern.
bool CheckFiles(const Context& c, const CLogAnalyzerLong& sink) {
  std::int64_t at = 0;
  std::vector<char> bytes;
  for (const std::string& name : sink.Files()) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
      continue;  // the empty file opened by the last word, deleted at the stop
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4, ++at) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
      const CaptureWord w = b[0] | b[1] << 8 | b[2] << 16 | static_cast<CaptureWord>(b[3]) << 24;
      if (at >= kTotalWords || w != c.Pattern[static_cast<std::size_t>(at) % kPatternWords])
        return false;
    }
  }
  return at == kTotalWords;
}

void Report(benchmark::State& state, double seconds, std::vector<double>& rates) {
  const double rate = boxlinkbench::Report(state, seconds, kTotalWords, rates);
  state.counters["MB_per_s"] = rate * 4 / 1e6;
}

// A fresh sink logging into a folder of its own, with the ring view on.
struct Run {
  boxsim::TempFolder Folder;
  CLogAnalyzerLong Sink;

  explicit Run(Context& c) {
    // Made once the benchmarks' Qt application exists, which its bitmap needs.
    if (!c.RingView) {
      c.RingView = std::make_unique<CRingView>(nullptr);
      gRingView = c.RingView.get();
    }
    c.RingView->Reset();
    Sink.SetFolder(Folder.Path() + "/");
    Sink.FMaxFiles = kKeep;
    Sink.Start();
  }
};

void Check(benchmark::State& state, Context& c, Run& run) {
  run.Sink.Stop();
  if (run.Sink.FError || !CheckFiles(c, run.Sink)) {
    c.AllChecked = false;
    state.SkipWithError("words lost or changed between the box and the log files");
  }
}

void BM_LongLogInMemory(benchmark::State& state) {
  Context& c = *gContext;
  for (auto _ : state) {
    Run run(c);
    const double seconds = boxlinkbench::FeedFromMemory(c, run.Sink, kRepeat);
    Report(state, seconds, c.InMemoryRates);
    Check(state, c, run);
  }
}

void BM_LongLogThroughBoxLink(benchmark::State& state) {
  Context& c = *gContext;
  for (auto _ : state) {
    Run run(c);
    // To the last word written or buffered.
    const double seconds = boxlinkbench::FeedThroughBoxLink(c, run.Sink, kRepeat, kTotalWords,
                                                            [&] { return Logged(run.Sink); });
    Report(state, seconds, c.LinkRates);
    Check(state, c, run);
  }
}

BENCHMARK(BM_LongLogInMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLogThroughBoxLink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  uAppConst::AssignTexts(false);
  Context context;
  gContext = &context;
  context.Vars.DisplayFontSize = 12;
  context.Vars.RingCol = 80;
  context.Vars.RingRow = 24;
  gGlobalVars = &context.Vars;

  const int rc = RunQtBenchmarks(argc, argv, [&context] {
    std::printf("\nwords per run: %lld into %d log files, every one checked: %s\n",
                static_cast<long long>(kTotalWords),
                static_cast<int>(kTotalWords / CLogAnalyzerLong::kFileWords),
                context.AllChecked ? "yes" : "NO");
    const double inMemory = Median(context.InMemoryRates);
    const double link = Median(context.LinkRates);
    std::printf("median of %zu run(s) each, ring view on\n", context.LinkRates.size());
    std::printf("sink from memory to disk:        %.2f M words/s (%.0f MB/s)\n", inMemory / 1e6,
                inMemory * 4 / 1e6);
    std::printf("box, socket, thread, sink, disk: %.2f M words/s (%.0f MB/s; target >= 10)\n",
                link / 1e6, link * 4 / 1e6);
    if (inMemory > 0)
      std::printf("ratio: %.1f %% of the in-memory rate\n", 100.0 * link / inMemory);
    gRingView = nullptr;
    context.RingView.reset();
  });
  gGlobalVars = nullptr;
  return rc == 0 && context.AllChecked ? 0 : 1;
}
