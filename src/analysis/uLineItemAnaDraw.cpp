// The drawing half of CLineItemAna: the header cell and one cell per shown word.
#include "analysis/uLineItemAna.h"

#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLineItemHolder.h"
#include "capture/uVMemory.h"
#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Canvas.h"
#include "settings/uGlobalVars.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

// Grey for the hex text in the KanjiBin view; the font goes back to black right after.
constexpr platform::Color kGreyText = 0x808080;
// The star that marks a word of a kind no cell is made for, in code page 932.
constexpr std::string_view kOtherMark = "\x81\x9A";
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Words are read from the store in slices of this many, with two more for the trail byte that
// a Shift-JIS lead byte at a slice's end may pair with.
constexpr std::int32_t kSlice = 256;
// Two, because a lead byte's trail candidate may be the word after next (k + 2). With them the
// last word of a slice can still be paired without another read.
constexpr std::int32_t kLookahead = 2;

// Moves a part rect given relative to a cell's top-left into the cell: for a cell at Left 40, Top
// 0, a part {2, 3, 30, 20} becomes {42, 3, 70, 20}.
platform::Rect Plus(const platform::Rect& cell, const platform::Rect& part) {
  return {cell.Left + part.Left, cell.Top + part.Top, cell.Left + part.Right,
          cell.Top + part.Bottom};
}

// Two upper-case hex digits of bits 0–7 only; >> binds before &, so 0x13C gives "3C".
std::string HexByte(std::uint32_t b) {
  return {kHexDigits[b >> 4 & 0xF], kHexDigits[b & 0xF]};
}

// The Shift-JIS lead ranges 0x81–0x9F and 0xE0–0xEF; a data word with such a low byte makes
// DrawBody look for a trail.
bool IsLeadByte(std::uint32_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

// Trail bytes accepted after a lead are 0x40–0x7E and 0x80–0xFC, so 0x7F or any byte below 0x40
// leaves the lead unpaired.
bool IsTrailByte(std::uint32_t b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The value and unit texts of an idle gap of t milliseconds.
std::pair<std::string, std::string_view> IdleTexts(std::uint32_t t) {
  // Picks the largest unit that fits; the fraction is the next smaller unit, not a decimal.
  // 3725000 ms gives "1" + TwoDigitFraction(2), i.e. "1.02" hour; 61500 ms gives "1.01" min; 1500
  // ms gives "1.500" sec.
  if (t >= 3600000)
    return {std::to_string(t / 3600000) + uLineItemAna::TwoDigitFraction(t % 3600000 / 60000),
            "hour"};
  if (t >= 60000)
    return {std::to_string(t / 60000) + uLineItemAna::TwoDigitFraction(t % 60000 / 1000), "min"};
  if (t >= 1000)
    return {std::to_string(t / 1000) + uLineItemAna::ThreeDigitFraction(t % 1000), "sec"};
  return {std::to_string(t), "msec"};
}

}  // namespace

// Draws the header cell: the line number, then one label per row from the top, the first two names
// always and then one per visible signal.
void CLineItemAna::DrawHead(CCanvas& Canvas, std::int32_t LineIndex, const CDrawParameter& DP) {
  Canvas.SetFontHeight(DP.FontSize);
  Canvas.SetBrushColor(DP.HeaderColor);
  DrawCellFrame(Canvas, DP.HeaderRect, false);
  std::array<char, 16> number{};
  if (gGlobalVars->LineNumber) {
    std::snprintf(number.data(), number.size(), "%d", LineIndex);
  } else {
    std::snprintf(number.data(), number.size(), "%08X", static_cast<std::uint32_t>(LineIndex));
  }
  Canvas.TextOut(DP.TextX, DP.NumberY, number.data());
  // HeadTextX/Y form the label cursor that DrawHeadText writes at and then steps down by
  // LabelPitch.
  HeadTextX = DP.LabelX;
  HeadTextY = DP.LabelY;
  const auto& names = gGlobalVars->SignalNames;
  DrawHeadText(Canvas, names[0], DP.LabelPitch);
  DrawHeadText(Canvas, names[1], DP.LabelPitch);
  if (!gGlobalVars->VisibleLineState)
    return;
  // Labels follow kSignalBits order and skip hidden bits, the same order and filter DrawSignal
  // uses to number its slots, so each label lines up with its signal row.
  for (std::size_t i = 0; i < uPeliData::kSignalBits.size(); ++i) {
    if ((static_cast<CaptureWord>(gGlobalVars->VisibleLineStatus) & uPeliData::kSignalBits[i]) != 0)
      DrawHeadText(Canvas, names[i], DP.LabelPitch);
  }
}

void CLineItemAna::DrawHeadText(CCanvas& Canvas, std::string_view Text, std::int32_t Step) {
  Canvas.TextOut(HeadTextX, HeadTextY, Text);
  HeadTextY += Step;
}

void CLineItemAna::DrawBody(CCanvas& Canvas, const CDrawParameter& DP) {
  if (Count == 0)
    return;
  Canvas.SetFontHeight(DP.FontSize);
  platform::Rect R{0, 0, DP.CellWidth, DP.LineHeight};
  const bool kanji = gGlobalVars->KanjiView;
  bool undecided = false;
  std::array<CaptureWord, kSlice + kLookahead> words;
  for (std::int32_t at = First; at <= Last;) {
    // With First 0 and Last 299 the slices are 256 and then 44 words, each read with up to two
    // more.
    const std::int32_t wanted = std::min(Last - at + 1, kSlice);
    // Words past the end of the store are not read: they are no trail candidates.
    std::int32_t read = 0;
    {
      // The capture thread holds back meanwhile, or it could keep the store's lock for long.
      std::optional<CLineItemHolder::TStoreTurn> turn;
      if (gLineItemAnaHolder != nullptr)
        turn.emplace(*gLineItemAnaHolder);
      // Reads up to wanted + 2 words. The turn ends at the closing brace, so the store's lock is
      // never held while cells are drawn.
      read = gVMemory->ReadWords(at, wanted + kLookahead, words.data());
    }
    // Only this line's words get cells; the lookahead words serve as trail candidates only. When
    // nothing is read, the store ends before Last and the walk stops.
    const std::int32_t own = std::min(read, wanted);
    if (own <= 0)
      break;
    for (std::int32_t k = 0; k < own; ++k) {
      const CaptureWord W = words[static_cast<std::size_t>(k)];
      if (!uPeliData::IsVisible(W))
        continue;
      if (kanji) {
        // SjisPair is decided afresh for each visible word. SjisLead and SjisTrail keep their last
        // values, and DrawDataCell shows them only while SjisPair is set.
        SjisPair = false;
        if (uPeliData::IsDataWord(W)) {
          SjisLead = uPeliData::LowByte(W);
          if (IsLeadByte(SjisLead)) {
            // The next word, or the one after it when the next is no data word (an idle gap
            // or a time stamp, shown or not).
            std::int32_t candidate = -1;
            // Candidates come from the read buffer, so with the lookahead a trail among the next
            // slice's first two words is still found. A candidate that is no trail byte leaves
            // SjisPair false.
            if (k + 1 < read && uPeliData::IsDataWord(words[static_cast<std::size_t>(k + 1)])) {
              candidate = k + 1;
            } else if (k + 2 < read &&
                       uPeliData::IsDataWord(words[static_cast<std::size_t>(k + 2)])) {
              candidate = k + 2;
            }
            if (candidate >= 0) {
              SjisTrail = uPeliData::LowByte(words[static_cast<std::size_t>(candidate)]);
              SjisPair = IsTrailByte(SjisTrail);
            } else if (k + 2 >= read) {
              // The store ends before the candidate was found: the word that decides this cell
              // may still come.
              undecided = true;
            }
          }
        }
      }
      const std::int32_t index = at + k;
      // With no hit (gHitEnd -1) the range is empty, since word indices are not negative.
      const bool selected = gHitStart <= index && index <= gHitEnd;
      DrawCell(Canvas, R, selected, W, DP);
      // Only drawn words move the cell rect, so hidden words leave no gap.
      R.Left += DP.CellWidth;
      R.Right += DP.CellWidth;
    }
    // Since own ≤ wanted, at never passes Last + 1.
    at += own;
  }
  // A line whose look depends on a word not yet stored is drawn again until it arrives.
  if (Count == gGlobalVars->NumOfCol.load(std::memory_order_relaxed) && !undecided)
    SetComplete(true);
}

// Kinds without a case of their own fall to DrawOtherCell.
void CLineItemAna::DrawCell(CCanvas& Canvas, const platform::Rect& R, bool Selected, CaptureWord W,
                            const CDrawParameter& DP) {
  switch (uPeliData::KindOf(W)) {
    case ckData:
      DrawDataCell(Canvas, R, Selected, W, DP);
      break;
    case ckIdle:
      DrawIdleCell(Canvas, R, Selected, W, DP);
      break;
    case ckSecondStamp:
      DrawSecondStampCell(Canvas, R, Selected, W, DP);
      break;
    case ckMinuteStamp:
      DrawMinuteStampCell(Canvas, R, Selected, W, DP);
      break;
    default:
      DrawOtherCell(Canvas, R, Selected, W, DP);
      break;
  }
}

void CLineItemAna::DrawDataCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                CaptureWord W, const CDrawParameter& DP) {
  // SD words use the upper row's rect, colour and text positions; all other data words use the
  // lower row's.
  const bool sent = uPeliData::IsSd(W);
  Canvas.SetBrushColor(sent ? DP.SdColor : DP.RdColor);
  DrawCellFrame(Canvas, Plus(R, sent ? DP.SdRect : DP.RdRect), Selected);

  const std::int32_t x = R.Left + DP.TextX;
  const std::int32_t y = R.Top + (sent ? DP.SdTextY : DP.RdTextY);
  const std::uint32_t b = uPeliData::LowByte(W);
  // Both bytes as DrawBody set them for this very word, so DrawBody must run before each DrawCell.
  const std::string pair{static_cast<char>(SjisLead), static_cast<char>(SjisTrail)};
  switch (gGlobalVars->ViewStyle.load(std::memory_order_relaxed)) {
    case TViewStyle::Kanji:
      // The ASCII range uses CharName, and a high byte that starts a valid pair shows the two-byte
      // character. Any other high byte shows as "$" and hex, e.g. 0xA5 as "$A5".
      if (b <= 0x7F) {
        Canvas.TextOut(x, y, uPeliData::CharName[b]);
      } else if (SjisPair) {
        Canvas.TextOut(x, y, pair);
      } else {
        Canvas.TextOut(x, y, "$" + HexByte(b));
      }
      break;
    // Hex in grey, then the character at SecondTextX; an unpaired high byte shows its hex only.
    case TViewStyle::KanjiBin:
      Canvas.SetFontColor(kGreyText);
      Canvas.TextOut(x, y, HexByte(b));
      Canvas.SetFontColor(platform::clBlack);
      if (b <= 0x7F) {
        Canvas.TextOut(x + DP.SecondTextX, y, uPeliData::CharName[b]);
      } else if (SjisPair) {
        Canvas.TextOut(x + DP.SecondTextX, y, pair);
      }
      break;
    default:
      Canvas.TextOut(x, y, uPeliData::ByteToText(W));
      break;
  }

  if (gGlobalVars->VisibleLineState)
    DrawLineState(Canvas, R, W, DP);

  // A word with overrun and framing errors shows " !OF" in its row's error part.
  if (uPeliData::HasError(W)) {
    Canvas.SetBrushColor(DP.ErrorColor);
    DrawCellFrame(Canvas, Plus(R, sent ? DP.SdErrRect : DP.RdErrRect), Selected);
    std::string text = " !";
    if (uPeliData::IsOverrun(W))
      text += 'O';
    if (uPeliData::IsParityError(W))
      text += 'P';
    if (uPeliData::IsFramingError(W))
      text += 'F';
    Canvas.TextOut(x, R.Top + (sent ? DP.SdErrTextY : DP.RdErrTextY), text);
  }
}

void CLineItemAna::DrawLineState(CCanvas& Canvas, const platform::Rect& R, CaptureWord W,
                                 const CDrawParameter& DP) {
  // SignalSlot restarts at each cell, so DrawSignal numbers the visible signals 1, 2, … within
  // this cell.
  SignalSlot = 0;
  Canvas.SetBrushColor(platform::clGray);
  Canvas.SetPenStyle(platform::PenStyle::Solid);
  Canvas.SetPenColor(platform::clBlack);
  // One pixel wider and taller, matching the shared borders of DrawCellFrame.
  const platform::Rect widened{R.Left, R.Top, R.Right + 1, R.Bottom + 1};
  for (const CaptureWord bit : uPeliData::kSignalBits)
    DrawSignal(Canvas, widened, bit, W & 0xFF00, DP);
}

void CLineItemAna::DrawSignal(CCanvas& Canvas, const platform::Rect& R, CaptureWord Bit,
                              CaptureWord Levels, const CDrawParameter& DP) {
  // A hidden signal neither draws nor takes a slot.
  if ((static_cast<CaptureWord>(gGlobalVars->VisibleLineStatus) & Bit) == 0)
    return;
  ++SignalSlot;
  const platform::Rect S = DP.GetSignalRowRect(SignalSlot, R);
  // A set bit fills the row's rectangle; a clear bit draws a one-pixel bar along its bottom.
  if ((Levels & Bit) != 0) {
    Canvas.Rectangle(S);
  } else {
    Canvas.RectangleXY(S.Left, S.Bottom - 1, S.Right, S.Bottom);
  }
}

void CLineItemAna::DrawIdleCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                CaptureWord W, const CDrawParameter& DP) {
  Canvas.SetBrushColor(DP.IdleColor);
  DrawCellFrame(Canvas, Plus(R, DP.CellRect), Selected);
  // The low 24 bits are the gap in milliseconds. The value goes in the upper row and the unit in
  // the lower.
  const auto [value, unit] = IdleTexts(uPeliData::Low24(W));
  Canvas.TextOut(R.Left + DP.TextX, R.Top + DP.SdTextY, value);
  Canvas.TextOut(R.Left + DP.TextX, R.Top + DP.RdTextY, unit);
}

void CLineItemAna::DrawSecondStampCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                       CaptureWord W, const CDrawParameter& DP) {
  Canvas.SetBrushColor(DP.TimeColor);
  DrawCellFrame(Canvas, Plus(R, DP.TimeRect), Selected);
  const std::int32_t x = R.Left + DP.TextX;
  // Bits 18–23 on top and bits 0–5 at the bottom, each in decimal, with HourText and MinuteText of
  // the word between them.
  Canvas.TextOut(x, R.Top + DP.TimeTextY1, std::to_string(W >> 18 & 0x3F));
  Canvas.TextOut(x, R.Top + DP.TimeTextY2, HourText(W) + ":" + MinuteText(W));
  Canvas.TextOut(x, R.Top + DP.TimeTextY3, std::to_string(W & 0x3F));
}

void CLineItemAna::DrawMinuteStampCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                       CaptureWord W, const CDrawParameter& DP) {
  Canvas.SetBrushColor(DP.TimeColor);
  DrawCellFrame(Canvas, Plus(R, DP.CellRect), Selected);
  const std::int32_t x = R.Left + DP.TextX;
  Canvas.TextOut(x, R.Top + DP.SdTextY,
                 std::to_string(W >> 18 & 0x3F) + "/" + std::to_string(W >> 12 & 0x3F));
  // The upper row shows bits 18–23 and 12–17 split by "/". Shifting left by six makes HourText and
  // MinuteText see each bit n of the word at bit n + 6.
  Canvas.TextOut(x, R.Top + DP.RdTextY, HourText(W << 6) + ":" + MinuteText(W << 6));
}

void CLineItemAna::DrawOtherCell(CCanvas& Canvas, const platform::Rect& R, bool Selected,
                                 CaptureWord /*W*/, const CDrawParameter& DP) {
  Canvas.SetBrushColor(DP.ErrorColor);
  DrawCellFrame(Canvas, Plus(R, DP.OtherRect), Selected);
  Canvas.TextOut(R.Left + DP.TextX, R.Top + DP.OtherTextY, kOtherMark);
}

// A selected frame is dotted red and drawn exactly on R. Either way the pen ends solid black for
// whatever is drawn next.
void CLineItemAna::DrawCellFrame(CCanvas& Canvas, const platform::Rect& R, bool Selected) {
  if (Selected) {
    Canvas.SetPenStyle(platform::PenStyle::Dot);
    Canvas.SetPenColor(platform::clRed);
    Canvas.Rectangle(R);
  } else {
    // Widened so that neighbouring frames share their border lines.
    Canvas.SetPenStyle(platform::PenStyle::Solid);
    Canvas.SetPenColor(platform::clBlack);
    Canvas.RectangleXY(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
  }
  Canvas.SetPenStyle(platform::PenStyle::Solid);
  Canvas.SetPenColor(platform::clBlack);
}
