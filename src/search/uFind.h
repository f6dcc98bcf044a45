#pragma once

#include "capture/uPeliData.h"
#include "search/uWordReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parameters of one search, filled in by the caller after the searcher is made.
class CFindParam {
 public:
  // The byte values to find, decimal numbers separated by blanks ("65 66"); CFindWords only.
  std::string FWords;
  // Towards higher word indices.
  bool FForward = false;
  // FindFirst goes on from the current position instead of the edge of the data.
  bool FFromCursor = false;
  // Error bits for CFindError: parity 0x80000, framing 0x100000.
  std::uint32_t FErrorMask = 0;
  // Line-signal bits that CFindStatus compares, and the values they must have.
  std::uint32_t FStatusMask = 0;
  std::uint32_t FStatusValue = 0;
};

// A searcher of the store. It keeps no position of its own: the search steps on from gHitStart
// and leaves a hit in gHitStart..gHitEnd, so the position outlives the searcher and a new one
// can go on from there. Main thread only; the capture thread may append meanwhile, and words
// that arrive during a scan are examined too.
class CFind {
 public:
  CFind() = default;
  virtual ~CFind() = default;
  CFind(const CFind&) = delete;
  CFind& operator=(const CFind&) = delete;

  // The first hit in the direction FParam.FForward, from the edge of the data or, with
  // FFromCursor, from the current position. An empty store changes nothing.
  [[nodiscard]] bool FindFirst();
  // Sets the direction, then the next hit downwards / upwards from the current position.
  [[nodiscard]] bool FindNext();
  [[nodiscard]] bool FindPrevious();

  // True when a hit begins at the word Index (0 <= Index < count); it is then in
  // gHitStart..gHitEnd. CFindWords raises platform::EConvertError for a token that is no
  // integer once the comparison reaches it.
  [[nodiscard]] virtual bool Match(std::int32_t Index) = 0;

  CFindParam FParam;

 protected:
  // What the word at which a hit begins must be: a data word with (W and Mask) = Value, or,
  // with AnyBit, with any bit of Mask set. A scan tests every word with it in a tight loop and
  // calls the virtual Match only where it holds.
  struct TStartTest {
    CaptureWord Mask = 0;
    CaptureWord Value = 0;
    bool AnyBit = false;

    [[nodiscard]] bool Accepts(CaptureWord w) const {
      return uPeliData::IsDataWord(w) && (AnyBit ? (w & Mask) != 0 : (w & Mask) == Value);
    }
  };
  [[nodiscard]] virtual TStartTest StartTest() = 0;

  // The word at Index, read afresh: false when Index is not below the store's count.
  [[nodiscard]] bool Fetch(std::int32_t index, CaptureWord& w);
  // Match of the searchers whose hit is the single word that passes the start test.
  [[nodiscard]] bool MatchWord(std::int32_t index);

 private:
  void ResetPosition();
  void StepPosition();
  [[nodiscard]] bool Search();
  [[nodiscard]] bool ScanDown(const TStartTest& test);
  [[nodiscard]] bool ScanUp(const TStartTest& test);

  CWordReader FReader;
  bool FScanning = false;
};

// A sequence of byte values matched against the characters of consecutive data words; words
// that are no data words in between are passed over and lie inside the hit.
class CFindWords final : public CFind {
 public:
  [[nodiscard]] bool Match(std::int32_t Index) override;

 protected:
  [[nodiscard]] TStartTest StartTest() override;

 private:
  // FParam.FWords split into its tokens, once for as long as it stays the same; each token is
  // converted when a comparison first reaches it, as a bad one must raise only then.
  void SplitWords();
  [[nodiscard]] std::int32_t TokenValue(std::size_t k);

  std::string FSplitFrom;
  bool FSplit = false;
  std::vector<std::string> FTokens;
  std::vector<std::optional<std::int32_t>> FValues;
};

// A character with one of the error bits of FParam.FErrorMask.
class CFindError final : public CFind {
 public:
  [[nodiscard]] bool Match(std::int32_t Index) override;

 protected:
  [[nodiscard]] TStartTest StartTest() override;
};

// A character whose line-signal bits under FParam.FStatusMask have the values FStatusValue.
class CFindStatus final : public CFind {
 public:
  [[nodiscard]] bool Match(std::int32_t Index) override;

 protected:
  [[nodiscard]] TStartTest StartTest() override;
};

// The current searcher, owned by the main window.
extern CFind* gFinder;

namespace uFind {

// A token of a byte list read as an integer: blanks in front are skipped, then an optional sign
// and decimal digits within 32 bits or a hexadecimal number after "$", "x", "X", "0x" or "0X".
[[nodiscard]] bool TryTokenToInt(std::string_view token, std::int32_t& value);
// As above, raising platform::EConvertError with the token.
[[nodiscard]] std::int32_t TokenToInt(std::string_view token);

}  // namespace uFind
