#include "search/uFind.h"

#include "analysis/uLineItemAna.h"
#include "capture/uStrLib.h"
#include "capture/uVMemory.h"
#include "platform/text/ConvertError.h"

#include <algorithm>
#include <span>

CFind* gFinder = nullptr;

bool CFind::FindFirst() {
  if (gVMemory->Count() < 1)
    return false;
  if (!FParam.FFromCursor)
    ResetPosition();
  return Search();
}

bool CFind::FindNext() {
  FParam.FForward = true;
  return gVMemory->Count() >= 1 && Search();
}

bool CFind::FindPrevious() {
  FParam.FForward = false;
  return gVMemory->Count() >= 1 && Search();
}

bool CFind::Fetch(std::int32_t index, CaptureWord& w) {
  // Outside a scan the store may have been cleared since the last copy.
  return FScanning ? FReader.Fetch(index, w) : CWordReader::ReadOne(index, w);
}

bool CFind::MatchWord(std::int32_t index) {
  CaptureWord w = 0;
  if (!Fetch(index, w) || !StartTest().Accepts(w))
    return false;
  gHitStart = index;
  gHitEnd = index;
  return true;
}

void CFind::ResetPosition() {
  gHitStart = FParam.FForward ? -1 : gVMemory->Count();
}

void CFind::StepPosition() {
  const std::int32_t count = gVMemory->Count();
  const std::int64_t next = std::int64_t{gHitStart} + (FParam.FForward ? 1 : -1);
  gHitStart = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, count - 1));
  gHitEnd = -1;
}

bool CFind::Search() {
  StepPosition();
  // The copies of one scan are good only while the store grows; it may be cleared in between.
  struct TScan {
    explicit TScan(CFind& find) : Find(find) {
      Find.FReader.Reset();
      Find.FScanning = true;
    }
    ~TScan() {
      Find.FScanning = false;
      Find.FReader.Reset();
    }
    CFind& Find;
  } scan(*this);
  const TStartTest test = StartTest();
  return FParam.FForward ? ScanDown(test) : ScanUp(test);
}

bool CFind::ScanDown(const TStartTest& test) {
  for (std::int32_t i = gHitStart;;) {
    const std::int32_t page = i / CWordReader::kPageWords;
    const std::int32_t first = page * CWordReader::kPageWords;
    // Read afresh each round, so words stored during the scan are examined too.
    const std::span<const CaptureWord> words = FReader.Page(page);
    const auto n = static_cast<std::int32_t>(words.size());
    if (i - first >= n)
      return false;
    for (std::int32_t k = i - first; k < n; ++k) {
      if (test.Accepts(words[static_cast<std::size_t>(k)]) && Match(first + k))
        return true;
    }
    i = first + n;
  }
}

bool CFind::ScanUp(const TStartTest& test) {
  // The store only grows during a search, so every index below the start stays readable.
  for (std::int32_t i = gHitStart; i >= 0;) {
    const std::int32_t page = i / CWordReader::kPageWords;
    const std::int32_t first = page * CWordReader::kPageWords;
    const std::span<const CaptureWord> words = FReader.Page(page);
    const auto n = static_cast<std::int32_t>(words.size());
    for (std::int32_t k = std::min(i - first, n - 1); k >= 0; --k) {
      if (test.Accepts(words[static_cast<std::size_t>(k)]) && Match(first + k))
        return true;
    }
    i = first - 1;
  }
  return false;
}

bool CFindWords::Match(std::int32_t Index) {
  SplitWords();
  CaptureWord w = 0;
  if (!Fetch(Index, w) || !uPeliData::IsDataWord(w))
    return false;
  std::size_t k = 0;
  for (std::int32_t j = Index; Fetch(j, w); ++j) {
    if (!uPeliData::IsDataWord(w))
      continue;
    // A value outside 0 to 255 never equals a character.
    if (uPeliData::LowByte(w) != static_cast<std::uint32_t>(TokenValue(k)))
      return false;
    if (++k == FTokens.size()) {
      gHitStart = Index;
      gHitEnd = j;
      return true;
    }
  }
  return false;
}

CFind::TStartTest CFindWords::StartTest() {
  SplitWords();
  std::int32_t value = 0;
  if (uFind::TryTokenToInt(FTokens.front(), value))
    return {0xFF, static_cast<CaptureWord>(value), false};
  // Any data word: Match raises the conversion error at the first one.
  return {0, 0, false};
}

void CFindWords::SplitWords() {
  if (FSplit && FSplitFrom == FParam.FWords)
    return;
  FTokens.clear();
  TCommaStr list;
  list.FSeparator = " ";
  list.SetText(FParam.FWords);
  // At least one token, the empty one of an empty text included, which fails to convert.
  do
    FTokens.push_back(list.GetNext());
  while (list.Remaining() >= 1);
  FValues.assign(FTokens.size(), std::nullopt);
  FSplitFrom = FParam.FWords;
  FSplit = true;
}

std::int32_t CFindWords::TokenValue(std::size_t k) {
  std::optional<std::int32_t>& value = FValues[k];
  if (!value)
    value = uFind::TokenToInt(FTokens[k]);
  return *value;
}

bool CFindError::Match(std::int32_t Index) {
  return MatchWord(Index);
}

CFind::TStartTest CFindError::StartTest() {
  return {FParam.FErrorMask, 0, true};
}

bool CFindStatus::Match(std::int32_t Index) {
  return MatchWord(Index);
}

CFind::TStartTest CFindStatus::StartTest() {
  return {FParam.FStatusMask, FParam.FStatusValue, false};
}

namespace uFind {

bool TryTokenToInt(std::string_view token, std::int32_t& value) {
  while (!token.empty() && token.front() == ' ')
    token.remove_prefix(1);
  // The number must end the token: the platform's reader would also pass over what follows.
  if (std::any_of(token.begin(), token.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 0x20; }))
    return false;
  std::string text(token);
  const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (sign < text.size() && (text[sign] == 'x' || text[sign] == 'X'))
    text[sign] = '$';
  int result = 0;
  if (!platform::TryStrToInt(text, result))
    return false;
  value = result;
  return true;
}

std::int32_t TokenToInt(std::string_view token) {
  std::int32_t value = 0;
  if (!TryTokenToInt(token, value))
    platform::RaiseIntegerError(token);
  return value;
}

}  // namespace uFind
