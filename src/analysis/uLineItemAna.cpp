#include "analysis/uLineItemAna.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLineItemHolder.h"
#include "capture/uVMemory.h"
#include "settings/uGlobalVars.h"

#include <algorithm>
#include <array>

namespace {

// A re-split raises the counter for every word while the capture thread goes on storing and
// reads the process-wide pointers for every word; a cache line of its own keeps the two apart.
struct alignas(64) TWordCounter {
  std::int32_t Value = 0;
};
TWordCounter gWordCounter;

}  // namespace

std::int32_t& gNextWordIndex = gWordCounter.Value;
std::int32_t gHitStart = 0;
std::int32_t gHitEnd = -1;

namespace {

// Appends S left-aligned in Width columns, cut or filled with blanks.
void AppendPadded(std::string& row, std::string_view s, int width) {
  const std::size_t columns = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t taken = std::min(s.size(), columns);
  row.append(s.data(), taken);
  row.append(columns - taken, ' ');
}

// One column of a text row: a blank, then the text in Width columns.
void AppendColumn(std::string& row, std::string_view s, int width) {
  row.push_back(' ');
  AppendPadded(row, s, width);
}

std::string TwoDigits(std::uint32_t v) {
  return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// Data words are always shown; the test for them is inlined here because it is the common case
// on the per-word path.
bool IsShown(CaptureWord w) {
  return uPeliData::IsDataWord(w) || uPeliData::IsVisible(w);
}

}  // namespace

CLineItemAna::TTake CLineItemAna::Take(CaptureWord w) {
  if (Count == 0)
    First = gNextWordIndex;
  Last = gNextWordIndex;
  ++gNextWordIndex;
  if (!IsShown(w))
    return TTake::Goes;
  TTake taken = TTake::Goes;
  switch (gGlobalVars->ViewMode.load(std::memory_order_relaxed)) {
    case TViewMode::Heap:
      break;
    case TViewMode::SeparateTarget:
      if (!uPeliData::IsIdleWord(w)) {
        const std::uint8_t direction = uPeliData::IsRd(w) ? 1 : 0;
        if (Count == 0)
          gGlobalVars->PacketTarget = direction;
        if (direction != gGlobalVars->PacketTarget) {
          // W begins the next line: this one keeps the range it had before W.
          --Count;
          --Last;
          --gNextWordIndex;
          taken = TTake::Split;
        }
      }
      break;
    case TViewMode::Cr:
      if (uPeliData::LowByte(w) == 13)
        taken = TTake::Ended;
      break;
    case TViewMode::Lf:
      if (uPeliData::LowByte(w) == 10)
        taken = TTake::Ended;
      break;
  }
  ++Count;
  return taken;
}

std::optional<CLineItemAna> CLineItemAna::Add(CaptureWord w) {
  const TTake taken = Take(w);
  if (taken == TTake::Split) {
    gGlobalVars->PacketTarget = 0;
    // The line held a shown word without ending, so words per line are at least 2 and the new
    // line cannot end at once.
    std::optional<CLineItemAna> next(std::in_place);
    next->Take(w);
    return next;
  }
  if (taken == TTake::Ended || Count >= gGlobalVars->NumOfCol.load(std::memory_order_relaxed)) {
    gGlobalVars->PacketTarget = 0;
    return std::optional<CLineItemAna>(std::in_place);
  }
  return std::nullopt;
}

bool CLineItemAna::IsAtOrAfterHit() const {
  return Last >= gHitStart || First >= gHitEnd;
}

void CLineItemAna::SetComplete(bool complete) {
  Complete = complete;
  if (FOwner != nullptr)
    FOwner->StoreComplete(FIndex, FGeneration, complete);
}

void CLineItemAna::GetTextLines(std::vector<std::string>& lines) {
  std::string upper;
  std::string lower;
  if (GetTextRows(upper, lower)) {
    lines.push_back(std::move(upper));
    lines.push_back(std::move(lower));
  }
}

bool CLineItemAna::GetTextRows(std::string& upper, std::string& lower) {
  upper.clear();
  lower.clear();
  if (Count == 0)
    return false;
  const TViewStyle style = gGlobalVars->ViewStyle;
  const int width = gGlobalVars->VisibleIdle || gGlobalVars->VisibleTime ||
                            style == TViewStyle::Dec || style == TViewStyle::Ascii
                        ? 3
                        : 2;
  // The range may hold any number of hidden words, so it is read in slices.
  std::array<CaptureWord, 256> words;
  for (std::int32_t at = First; at <= Last;) {
    std::int32_t n = 0;
    {
      // The capture thread holds back meanwhile, or it could keep the store's lock for long.
      std::optional<CLineItemHolder::TStoreTurn> turn;
      if (gLineItemAnaHolder != nullptr)
        turn.emplace(*gLineItemAnaHolder);
      n = gVMemory->ReadWords(at, std::min<std::int32_t>(Last - at + 1, words.size()),
                              words.data());
    }
    if (n <= 0)
      break;
    for (std::int32_t i = 0; i < n; ++i) {
      const CaptureWord w = words[static_cast<std::size_t>(i)];
      if (!IsShown(w))
        continue;
      switch (uPeliData::KindOf(w)) {
        case ckData: {
          const std::string text = ByteText(w);
          const bool sent = uPeliData::IsSd(w);
          AppendColumn(upper, sent ? text : std::string_view(), width);
          AppendColumn(lower, sent ? std::string_view() : text, width);
          break;
        }
        case ckIdle: {
          const std::string value = IdleText(w);
          AppendColumn(upper, value, width);
          AppendColumn(lower, IdleUnitText, width);
          break;
        }
        case ckMinuteStamp:
          AppendColumn(upper, HourText(w << 6), width);
          AppendColumn(lower, MinuteText(w << 6), width);
          break;
        case ckSecondStamp:
          AppendColumn(upper, HourText(w), width);
          AppendColumn(lower, MinuteText(w), width);
          break;
        default:
          break;
      }
    }
    at += n;
  }
  return true;
}

std::string CLineItemAna::ByteText(CaptureWord w) {
  return uPeliData::ByteToText(w);
}

std::string CLineItemAna::IdleText(CaptureWord w) {
  const std::uint32_t t = uPeliData::Low24(w);
  if (t >= 3600000) {
    IdleUnitText = "hou";
    return std::to_string(t / 3600000) + uLineItemAna::TwoDigitFraction(t % 3600000 / 60000);
  }
  if (t >= 60000) {
    IdleUnitText = "min";
    return std::to_string(t / 60000) + uLineItemAna::TwoDigitFraction(t % 60000 / 1000);
  }
  if (t >= 1000) {
    IdleUnitText = "sec";
    return std::to_string(t / 1000) + uLineItemAna::ThreeDigitFraction(t % 1000);
  }
  IdleUnitText = "ms";
  return std::to_string(t);
}

std::string CLineItemAna::PadText(std::string_view s, int width) {
  std::string padded;
  AppendPadded(padded, s, width);
  return padded;
}

std::string CLineItemAna::HourText(std::uint32_t x) {
  return TwoDigits(x >> 12 & 0x3F);
}

std::string CLineItemAna::MinuteText(std::uint32_t x) {
  return TwoDigits(x >> 6 & 0x3F);
}

namespace uLineItemAna {

std::string TwoDigitFraction(std::uint32_t v) {
  return (v >= 10 ? "." : ".0") + std::to_string(v);
}

std::string ThreeDigitFraction(std::uint32_t v) {
  return (v >= 100 ? "." : v >= 10 ? ".0" : ".00") + std::to_string(v);
}

}  // namespace uLineItemAna
