// The box link at full speed, shared by the link benchmarks: the simulated box replays a pattern
// of words over a real socket into a sink, set against the same sink taking the same words
// straight from memory.
#pragma once

#include "../tests/support/BoxSim.h"
#include "analysis/uLogAnalyzerSuper.h"
#include "capture/uPeliData.h"
#include "link/uCommParam.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "platform/system/Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace boxlinkbench {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPatternWords = 1u << 20;

// Serial traffic as the box reports it: both directions with line signals, idle gaps, errors.
inline std::vector<CaptureWord> MakePattern() {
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

// The pattern in a device root of its own, in a file the box replays, and the box program
// built next to the benchmark.
struct Replay {
  boxsim::TempDeviceRoot Root;
  std::vector<CaptureWord> Pattern = MakePattern();
  std::string PatternFile = Root.File("pattern.pbin");
  std::string BoxSim;

  Replay() {
    const std::string exe = platform::ExecutablePath();
    BoxSim = exe.substr(0, exe.rfind('/')) + "/tools/boxsim/boxsim";
    std::ofstream out(PatternFile, std::ios::binary);
    for (CaptureWord w : Pattern) {
      const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                             static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
      out.write(bytes, 4);
    }
  }
};

// The seconds the sink takes for the pattern, repeated, fed on a thread of its own as the
// capture thread would: while a process has one thread only, the C library may leave out the
// atomic operations of the store's lock, which the program, never single-threaded, does not get.
// The sink's own type keeps the call to it as direct as in the program.
template <typename Sink>
double FeedFromMemory(const Replay& replay, Sink& sink, unsigned repeat) {
  double seconds = 0;
  std::thread feeder([&] {
    const auto t0 = Clock::now();
    for (unsigned r = 0; r < repeat; ++r) {
      for (CaptureWord w : replay.Pattern)
        sink.AddData(w);
    }
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  });
  feeder.join();
  return seconds;
}

// The seconds from the end of the set-up exchange (its drain read waits for the box) until the
// sink has taken the given number of words, the box replaying the pattern repeatedly; at most
// five minutes.
inline double FeedThroughBoxLink(const Replay& replay, CLogAnalyzerSuper& sink, unsigned repeat,
                                 std::int64_t words, const std::function<std::int64_t()>& taken) {
  boxsim::Process box(replay.BoxSim, replay.Root.Path(), 0,
                      {"--traffic", "replay", "--file", replay.PatternFile, "--repeat",
                       std::to_string(repeat), "--fast"});
  CCommParam param;
  CUSBPort port;
  port.Start(param, &sink);
  const auto t0 = Clock::now();
  const auto deadline = t0 + std::chrono::minutes(5);
  while (taken() < words && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  port.Stop();
  if (port.FThread)
    port.FThread->WaitFor();
  return seconds;
}

// The run's time and rate, kept for the summary; gives the rate in words a second.
inline double Report(benchmark::State& state, double seconds, std::int64_t words,
                     std::vector<double>& rates) {
  state.SetIterationTime(seconds);
  const double rate = static_cast<double>(words) / seconds;
  rates.push_back(rate);
  state.counters["words"] = static_cast<double>(words);
  state.counters["Mwords_per_s"] = rate / 1e6;
  return rate;
}

inline double Median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace boxlinkbench
