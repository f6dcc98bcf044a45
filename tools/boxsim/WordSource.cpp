/*
 * Supplies the words a simulated box streams after a start word, each paired with the line time in
 * microseconds that passes before the box reports it. The seeded generator builds one
 * request/answer exchange into a buffer and hands it out word by word. The replay walks a loaded
 * capture for a set number of rounds, and the quiet source yields nothing. LineSetup turns the
 * set-up payload into the character time that each data word costs. LoadCaptureFile fills the
 * vector that a replay then reads by reference, so that vector must outlive the replay.
 */
#include "WordSource.h"

#include "link/uBoxWords.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace {

constexpr CaptureWord kRs = 0x0100, kCs = 0x0200, kDr = 0x0400, kEr = 0x0800, kCi = 0x1000,
                      kCd = 0x2000, kRdLevel = 0x4000, kSdLevel = 0x8000;

// Requests of the device on SD.
constexpr std::string_view kRequests[] = {
    "READ 0012\r\n", "STAT?\r\n", "WRITE 0040 1F2E\r\n", "\x02R01\x03\x30",
    "\x05",          "TEMP?\r\n", "SET 0100 FFFF\r\n",
};

// Answers on RD; the Japanese ones in code page 932.
constexpr std::string_view kAnswers[] = {
    "OK 1F2E\r\n",
    "\x06",
    "\x15",
    // "OK 温度 23.5℃"
    "OK \x89\xb7\x93\x78 23.5\x81\x8e\r\n",
    // "エラーなし"
    "\x83\x47\x83\x89\x81\x5b\x82\xc8\x82\xb5\r\n",
    // "正常終了"
    "\x90\xb3\x8f\xed\x8f\x49\x97\xb9\r\n",
    // "警告:電圧低下"
    "\x8c\x78\x8d\x90:\x93\x64\x88\xb3\x92\xe1\x89\xba\r\n",
    // "ﾃｽﾄ OK" in half-width katakana
    "\xc3\xbd\xc4 OK\r\n",
    // "設定値を書込みました"
    "\x90\xdd\x92\xe8\x92\x6c\x82\xf0\x8f\x91\x8d\x9e\x82\xdd\x82\xdc\x82\xb5\x82\xbd\r\n",
};

class Random {
 public:
  // Scrambles the seed into the starting state, so a given seed always yields the same sequence
  // and therefore the same traffic.
  explicit Random(std::uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next() {
    // splitmix64: fast, and good enough to vary traffic.
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  bool OneIn(unsigned n) { return Below(n) == 0; }

 private:
  std::uint64_t FState;
};

class GeneratedTraffic : public WordSource {
 public:
  GeneratedTraffic(std::uint64_t seed, const LineSetup& line)
      : FRandom(seed), FLine(line), FCharUs(line.CharTimeUs()) {}

  // Never ends: when the buffered exchange is used up it is discarded and the next is built, which
  // always adds at least two idle words, so FWords[FAt] is valid afterwards.
  bool Next(CaptureWord& w, double& lineUs) override {
    if (FAt == FWords.size()) {
      FWords.clear();
      FAt = 0;
      Transaction();
    }
    w = FWords[FAt].Word;
    lineUs = FWords[FAt].LineUs;
    ++FAt;
    return true;
  }

 private:
  struct Item {
    CaptureWord Word;
    double LineUs;
  };

  // One exchange: a request sent on SD, a gap of 2 to 29 ms, an answer received on RD, then 20 to
  // 399 ms of quiet. The carrier state toggles and persists across exchanges, while ringing is
  // chosen afresh each time.
  void Transaction() {
    // Now and then the modem lines change: carrier lost for a while, the ring indicator on.
    if (FRandom.OneIn(40))
      FCarrierLost = !FCarrierLost;
    FRinging = FRandom.OneIn(60);
    Message(kRequests[FRandom.Below(std::size(kRequests))], false);
    Idle(2 + FRandom.Below(28));
    Message(kAnswers[FRandom.Below(std::size(kAnswers))], true);
    Idle(20 + FRandom.Below(380));
  }

  void Message(std::string_view text, bool received) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A sender that pauses within a message.
      if (i > 0 && FRandom.OneIn(40))
        Idle(1 + FRandom.Below(3));
      Char(static_cast<unsigned char>(text[i]), received);
    }
  }

  void Char(unsigned char c, bool received) {
    // With 7 data bits the top bit is dropped, so a byte 0xC1 goes out as 0x41.
    CaptureWord w = FLine.DataBits == 7 ? c & 0x7Fu : c;
    // The sender on SD raises RS while it sends and the other side answers with CS.
    w |= kEr | kDr;
    if (!received)
      w |= kRs | kCs | kSdLevel;
    else
      w |= kRdLevel;
    if (!FCarrierLost)
      w |= kCd;
    if (FRinging)
      w |= kCi;
    if (FLine.Parity && FRandom.OneIn(300))
      w |= uPeliData::kParityError;
    if (FRandom.OneIn(800))
      w |= uPeliData::kFramingError;
    if (FRandom.OneIn(2000))
      w |= uPeliData::kOverrun;
    if (received)
      w |= uPeliData::kDirectionRd;
    // Each character costs one character time at the set-up rate, about 1041.7 µs at 9600 bps with
    // 8N1.
    FWords.push_back({w, FCharUs});
  }

  void Idle(unsigned ms) { FWords.push_back({uPeliData::MakeWord(ckIdle, ms), ms * 1000.0}); }

  Random FRandom;
  LineSetup FLine;
  double FCharUs;
  std::vector<Item> FWords;
  std::size_t FAt = 0;
  bool FCarrierLost = false;
  bool FRinging = false;
};

class Replay : public WordSource {
 public:
  Replay(const std::vector<CaptureWord>& words, unsigned repeat, const LineSetup& line)
      : FWords(words), FRepeat(repeat), FCharUs(line.CharTimeUs()) {}

  // An empty capture ends at once. Rounds are counted as the index wraps: with 3 words and repeat
  // 2, the seventh call sees FRound 2 and returns false. Repeat 0 never stops.
  bool Next(CaptureWord& w, double& lineUs) override {
    if (FWords.empty())
      return false;
    if (FAt == FWords.size()) {
      ++FRound;
      FAt = 0;
    }
    if (FRepeat != 0 && FRound >= FRepeat)
      return false;
    w = FWords[FAt++];
    // Idle words cost their gap, taken from the low 24 bits in milliseconds; words that are
    // neither data nor idle cost no line time.
    lineUs = uPeliData::IsDataWord(w)   ? FCharUs
             : uPeliData::IsIdleWord(w) ? uPeliData::Low24(w) * 1000.0
                                        : 0.0;
    return true;
  }

 private:
  const std::vector<CaptureWord>& FWords;
  unsigned FRepeat;
  double FCharUs;
  std::size_t FAt = 0;
  unsigned FRound = 0;
};

class Quiet : public WordSource {
 public:
  bool Next(CaptureWord&, double&) override { return false; }
};

}  // namespace

LineSetup LineSetup::FromPayload(std::uint32_t payload, bool custom, std::uint32_t customRate) {
  LineSetup line;
  // The low 20 bits give the rate (0x002580 gives 9600) unless the custom flag selects the
  // configured custom rate; a zero rate falls back to 9600.
  line.Rate = custom ? customRate : payload & 0xFFFFF;
  if (line.Rate == 0)
    line.Rate = 9600;
  line.DataBits = (payload & 0x800000) != 0 ? 7 : 8;
  line.Parity = (payload & 0x400000) != 0;
  line.TwoStopBits = (payload & 0x100000) != 0;
  return line;
}

double LineSetup::CharTimeUs() const {
  // Start bit, data bits, optional parity and one or two stop bits: 7E2 is 1+7+1+2 = 11 bits, so
  // 11e6/9600 ≈ 1145.8 µs per character.
  const double bits = 1.0 + DataBits + (Parity ? 1 : 0) + (TwoStopBits ? 2 : 1);
  return bits * 1e6 / Rate;
}

std::unique_ptr<WordSource> MakeGeneratedTraffic(std::uint64_t seed, const LineSetup& line) {
  return std::make_unique<GeneratedTraffic>(seed, line);
}

std::unique_ptr<WordSource> MakeReplay(const std::vector<CaptureWord>& words, unsigned repeat,
                                       const LineSetup& line) {
  return std::make_unique<Replay>(words, repeat, line);
}

std::unique_ptr<WordSource> MakeQuiet() {
  return std::make_unique<Quiet>();
}

bool LoadCaptureFile(const std::string& fileName, std::vector<CaptureWord>& words) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in)
    return false;
  // In one read where the size is known: a capture of tens of megabytes comes up at once, in a
  // sanitizer build too.
  std::vector<unsigned char> bytes;
  if (const std::streamoff size = in.tellg(); size >= 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
      return false;
  } else {
    // tellg failed, so the error state is cleared and the stream is read to its end instead; only
    // a hard stream fault counts as a failure.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
      return false;
  }
  words.clear();
  words.reserve(bytes.size() / 4);
  // Whole 4-byte words only: a 10-byte file gives 2 words.
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
    words.push_back(uBoxWords::GetWord(bytes.data() + i));
  return true;
}
