#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark that draws: a Qt application (offscreen unless a display is given)
// around the registered benchmarks. Afterwards runs before the application ends.
template <typename Afterwards>
int RunQtBenchmarks(int argc, char** argv, Afterwards afterwards) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  afterwards();
  return 0;
}

inline int RunQtBenchmarks(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] {});
}
