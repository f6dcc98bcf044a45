/*
 * Builds the capture's singletons for each test in a fresh temporary folder, publishes them
 * through their globals, and takes them down again in reverse order. Tests run SetUp before any
 * helper here, since Feed and Lines reach the analyzer and the line list only through those
 * globals. WriteWords and ReadFile let a test prepare or inspect capture files as raw bytes, and
 * the words namespace builds data, idle and time-stamp words.
 */
#pragma once

#include "analysis/uLineItem.h"
#include "analysis/uLineItemAna.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "capture/uPeliData.h"
#include "capture/uVMemory.h"
#include "settings/uGlobalVars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <stdlib.h>

// The capture's singletons as the main window creates them, with the page file in a fresh
// temporary folder that is removed afterwards.
class CaptureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelidrom-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable buffer;
    // on failure the test stops before any global is set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    FVars = std::make_unique<CGlobalVars>();
    gGlobalVars = FVars.get();
    // The page file lives in the folder, so the memory is created only after the folder exists.
    FMemory = std::make_unique<CVMemory>(Path("0tmp.vm"));
    gVMemory = FMemory.get();
    FLines = std::make_unique<CLineItemAnaHolder>();
    gLineItemAnaHolder = FLines.get();
    FAnalyzer = std::make_unique<CLogAnalyzer>();
    gLogAnalyzer = FAnalyzer.get();
  }

  void TearDown() override {
    // Each global is cleared before its object is destroyed, the reverse of SetUp, and the folder
    // is removed only after the memory that uses the page file is gone.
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

  [[nodiscard]] std::string Path(const std::string& name) const { return (FDir / name).string(); }

  static void Feed(const std::vector<CaptureWord>& words) {
    for (CaptureWord w : words)
      gLogAnalyzer->AddData(w);
  }

  [[nodiscard]] static std::vector<TLineRecord> Lines() {
    std::vector<TLineRecord> lines;
    // Asks for indices 0 up to the largest 32-bit index, so the copy covers every line.
    gLineItemAnaHolder->CopyLines(0, std::numeric_limits<std::int32_t>::max(), lines);
    return lines;
  }

  [[nodiscard]] static std::string ReadFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Each word is written low byte first: 0x0A000123 becomes 23 01 00 0A. ExtraBytes appends that
  // many 0x7F bytes after the words.
  static void WriteWords(const std::string& fileName, const std::vector<CaptureWord>& words,
                         std::size_t extraBytes = 0) {
    std::ofstream out(fileName, std::ios::binary);
    for (CaptureWord w : words) {
      const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                             static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
      out.write(bytes, 4);
    }
    for (std::size_t i = 0; i < extraBytes; ++i)
      out.put('\x7F');
  }

  std::filesystem::path FDir;
  std::unique_ptr<CGlobalVars> FVars;
  std::unique_ptr<CVMemory> FMemory;
  std::unique_ptr<CLineItemAnaHolder> FLines;
  std::unique_ptr<CLogAnalyzer> FAnalyzer;
};

// Words of the tables, written as the box reports them.
namespace words {

constexpr CaptureWord Sd(std::uint32_t byte) {
  return byte;
}
constexpr CaptureWord Rd(std::uint32_t byte) {
  return uPeliData::kDirectionRd | byte;
}
constexpr CaptureWord Idle(std::uint32_t ms) {
  return uPeliData::MakeWord(ckIdle, ms);
}
constexpr CaptureWord MinuteStamp(std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                                  std::uint32_t minute) {
  // Fields 6 bits apart: minute in bits 0-5, hour 6-11, day 12-17, month from bit 18.
  return uPeliData::MakeWord(ckMinuteStamp, month << 18 | day << 12 | hour << 6 | minute);
}
constexpr CaptureWord SecondStamp(std::uint32_t day, std::uint32_t hour, std::uint32_t minute,
                                  std::uint32_t second) {
  return uPeliData::MakeWord(ckSecondStamp, day << 18 | hour << 12 | minute << 6 | second);
}
// A firmware reply: never shown.
constexpr CaptureWord kOther = 0x0A000123;

}  // namespace words

// Prints a record in failure messages, such as {0..9 #10 C}, where C appears only when Complete is
// set.
inline std::ostream& operator<<(std::ostream& out, const TLineRecord& r) {
  return out << "{" << r.First << ".." << r.Last << " #" << r.Count << (r.Complete ? " C" : "")
             << "}";
}
