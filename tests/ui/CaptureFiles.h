#pragma once

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "capture/uPeliData.h"
#include "capture/uVMemory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace uitest {

// Words of the kinds a capture holds: data in both directions with line signals and errors,
// and idle gaps.
inline std::vector<CaptureWord> SampleWords(std::size_t n, CaptureWord salt = 0) {
  std::vector<CaptureWord> words;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<CaptureWord>((i * 37 + salt) % 256);
    switch (i % 5) {
      case 0:
        words.push_back(0x01000000 | static_cast<CaptureWord>(i % 40));
        break;
      case 2:
        words.push_back(0x00800000 | 0x4C00 | c);
        break;
      case 4:
        words.push_back(0x00080000 | c);
        break;
      default:
        words.push_back(0x0000AF00 | c);
    }
  }
  return words;
}

// Full lines of 16 words, each line's words counting on from its number.
inline std::vector<CaptureWord> FullLines(int lines) {
  std::vector<CaptureWord> words;
  for (int line = 0; line < lines; ++line) {
    for (CaptureWord i = 0; i < 16; ++i)
      words.push_back((line + i) & 0xFF);
  }
  return words;
}

// The native capture file: the words, 32-bit little-endian, no header.
inline void WriteCapture(const std::string& fileName, const std::vector<CaptureWord>& words) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  for (CaptureWord w : words) {
    const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                           static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
    out.write(bytes, 4);
  }
}

inline std::vector<CaptureWord> ReadCapture(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<CaptureWord> words;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
    words.push_back(static_cast<CaptureWord>(b[0]) | static_cast<CaptureWord>(b[1]) << 8 |
                    static_cast<CaptureWord>(b[2]) << 16 | static_cast<CaptureWord>(b[3]) << 24);
  }
  return words;
}

inline std::vector<CaptureWord> StoreWords() {
  std::vector<CaptureWord> words(static_cast<std::size_t>(gVMemory->Count()));
  const std::int32_t n =
      gVMemory->ReadWords(0, static_cast<std::int32_t>(words.size()), words.data());
  words.resize(static_cast<std::size_t>(n));
  return words;
}

// The ranges of the display lines, without their redraw flags.
inline std::vector<TLineRecord> LineRanges() {
  std::vector<TLineRecord> lines;
  gLineItemAnaHolder->CopyLines(0, gLineItemAnaHolder->GetCount(), lines);
  for (TLineRecord& line : lines)
    line.Complete = false;
  return lines;
}

// The lines hold every stored word once, in order: splitting the store afresh gives them again.
// Only while no capture runs.
inline void ExpectLinesInStepWithStore() {
  EXPECT_EQ(gNextWordIndex, gVMemory->Count());
  const std::vector<TLineRecord> lines = LineRanges();
  gLogAnalyzer->Reanalyze();
  EXPECT_EQ(lines, LineRanges());
}

}  // namespace uitest
