#pragma once

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "capture/uPeliData.h"
#include "capture/uVMemory.h"
#include "settings/uGlobalVars.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

// The capture's singletons on a page file in a temporary folder, as the main window makes them.
class TBenchCapture {
 public:
  TBenchCapture() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pelidrom-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed");
    FDir = pattern;
    FVars = std::make_unique<CGlobalVars>();
    gGlobalVars = FVars.get();
    FMemory = std::make_unique<CVMemory>(Path("0tmp.vm"));
    gVMemory = FMemory.get();
    FLines = std::make_unique<CLineItemAnaHolder>();
    gLineItemAnaHolder = FLines.get();
    FAnalyzer = std::make_unique<CLogAnalyzer>();
    gLogAnalyzer = FAnalyzer.get();
  }
  ~TBenchCapture() {
    gLogAnalyzer = nullptr;
    FAnalyzer.reset();
    gLineItemAnaHolder = nullptr;
    FLines.reset();
    gVMemory = nullptr;
    FMemory.reset();
    gGlobalVars = nullptr;
    FVars.reset();
    std::filesystem::remove_all(FDir);
  }
  TBenchCapture(const TBenchCapture&) = delete;
  TBenchCapture& operator=(const TBenchCapture&) = delete;

  [[nodiscard]] std::string Path(const std::string& name) const { return (FDir / name).string(); }

  std::filesystem::path FDir;
  std::unique_ptr<CGlobalVars> FVars;
  std::unique_ptr<CVMemory> FMemory;
  std::unique_ptr<CLineItemAnaHolder> FLines;
  std::unique_ptr<CLogAnalyzer> FAnalyzer;
};

// Traffic as a line carries it: data words of both directions in runs, with line-signal levels.
inline std::vector<CaptureWord> BenchWords(std::size_t n) {
  std::vector<CaptureWord> words(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    const std::uint32_t rd = (k / 24) % 2 ? uPeliData::kDirectionRd : 0;
    words[i] = rd | 0x0F00 | ((k * 37 + 11) & 0xFF);
  }
  return words;
}

// Feeds N words through the normal sink, cycling over a block of traffic.
inline void FeedWords(std::int64_t n) {
  static const std::vector<CaptureWord> block = BenchWords(1 << 20);
  for (std::int64_t done = 0; done < n;) {
    const std::int64_t take =
        std::min<std::int64_t>(n - done, static_cast<std::int64_t>(block.size()));
    for (std::int64_t i = 0; i < take; ++i)
      gLogAnalyzer->AddData(block[static_cast<std::size_t>(i)]);
    done += take;
  }
}
