#pragma once

#include "capture/uPeliData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The line as the box sees it once set up: the character time follows from these.
struct LineSetup {
  std::uint32_t Rate = 9600;
  int DataBits = 8;
  bool Parity = false;
  bool TwoStopBits = false;

  // From the line-parameter payload and the custom-rate flag of the set-up block.
  static LineSetup FromPayload(std::uint32_t payload, bool custom, std::uint32_t customRate);
  [[nodiscard]] double CharTimeUs() const;
};

// What the box streams after a start word: each word with the line time that passes before the
// box reports it (a character's time for data words, the gap for idle words).
class WordSource {
 public:
  virtual ~WordSource() = default;
  // False once the source has nothing more; the line is quiet from then on.
  virtual bool Next(CaptureWord& w, double& lineUs) = 0;
};

// Two devices talking: requests on SD, answers on RD (some in Shift-JIS), idle gaps, handshake
// and modem lines changing, now and then a parity, framing or overrun error. Deterministic for a
// seed.
std::unique_ptr<WordSource> MakeGeneratedTraffic(std::uint64_t seed, const LineSetup& line);

// The words of a capture file, repeat times over (0: endlessly); idle words keep their gaps.
std::unique_ptr<WordSource> MakeReplay(const std::vector<CaptureWord>& words, unsigned repeat,
                                       const LineSetup& line);

// A line that stays quiet.
std::unique_ptr<WordSource> MakeQuiet();

// Reads a native capture file: whole little-endian words, trailing bytes ignored. False when the
// file cannot be read.
bool LoadCaptureFile(const std::string& fileName, std::vector<CaptureWord>& words);
