// Long-time logging at full speed: the simulated box replays a pattern over a real socket, the
// capture thread hands the words to the long-time sink, which writes them into rotating log
// files on disk and shows them in the ring view, as during long-time monitoring. The figure is
// set against the same sink taking the same words straight from memory, in one run. Every word
// of every log file is checked afterwards: none lost, none changed.
//
//   build/release/bench_longlog_link [--benchmark_repetitions=N]

#include "../tests/support/BoxSim.h"
#include "BenchQtMain.h"
#include "analysis/uLogAnalyzerLong.h"
#include "analysis/uRingView.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "platform/Process.h"
#include "settings/uAppConst.h"
#include "settings/uGlobalVars.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 1,048,576 words replayed 20 times: 20,971,520 words, ten full log files, per run.
constexpr std::size_t kPatternWords = 1u << 20;
constexpr unsigned kRepeat = 20;
constexpr std::int64_t kTotalWords = static_cast<std::int64_t>(kPatternWords) * kRepeat;
// Room for every file of a run, so that all of them can be checked.
constexpr std::int32_t kKeep = kTotalWords / CLogAnalyzerLong::kFileWords + 2;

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
  CGlobalVars Vars;
  std::unique_ptr<CRingView> RingView;
  std::vector<double> InMemoryRates;
  std::vector<double> LinkRates;
  bool AllChecked = true;
};

Context* gContext = nullptr;

// The words the sink has taken in this run: every file it opened is still kept.
std::int64_t Logged(CLogAnalyzerLong& sink) {
  return std::int64_t{sink.FileCount() - 1} * CLogAnalyzerLong::kFileWords + sink.GetCount();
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
  state.SetIterationTime(seconds);
  const double rate = static_cast<double>(kTotalWords) / seconds;
  rates.push_back(rate);
  state.counters["words"] = static_cast<double>(kTotalWords);
  state.counters["Mwords_per_s"] = rate / 1e6;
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
    // On a thread of its own, as the capture thread would.
    double seconds = 0;
    std::thread feeder([&] {
      const auto t0 = Clock::now();
      for (unsigned r = 0; r < kRepeat; ++r) {
        for (CaptureWord w : c.Pattern)
          run.Sink.AddData(w);
      }
      seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    });
    feeder.join();
    Report(state, seconds, c.InMemoryRates);
    Check(state, c, run);
  }
}

void BM_LongLogThroughBoxLink(benchmark::State& state) {
  Context& c = *gContext;
  for (auto _ : state) {
    Run run(c);
    boxsim::Process box(c.BoxSim, c.Root.Path(), 0,
                        {"--traffic", "replay", "--file", c.PatternFile, "--repeat",
                         std::to_string(kRepeat), "--fast"});
    CCommParam param;
    CUSBPort port;
    port.Start(param, &run.Sink);
    // From the end of the set-up exchange to the last word written or buffered.
    const auto t0 = Clock::now();
    const auto deadline = t0 + std::chrono::minutes(5);
    while (Logged(run.Sink) < kTotalWords && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    port.Stop();
    if (port.FThread)
      port.FThread->WaitFor();
    Report(state, seconds, c.LinkRates);
    Check(state, c, run);
  }
}

BENCHMARK(BM_LongLogInMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLogThroughBoxLink)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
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
